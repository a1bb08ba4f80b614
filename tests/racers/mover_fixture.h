#pragma once
// The racers' small world with capsule movers in it: a mover is built the way its template builds it
// (capsule character controller plus mover, configured before it comes alive), probing the ground
// from a little above its feet against every layer but the racers'.

#include <functional>

#include "platform/character_scene/capsule_character_controller.h"
#include "platform/math/keyframed_curve.h"
#include "racer_fixture.h"
#include "racers/entity_ai_move_controller.h"
#include "racers/entity_move_controller.h"

namespace Mossbank::Galeway::Testing {

class MoverFixture : public RacerFixture {
 protected:
  static constexpr Engine::LayerMask kGroundMask{~(1u << kRacerLayer)};
  // As the templates author it: the ground ray starts well clear of the ground's surface.
  static constexpr float kGroundCheckHeight = 0.2f;

  // A fall factor of value at every time since take-off.
  static Engine::KeyframedCurve ConstantCurve(float value) { return Engine::KeyframedCurve{{0.0f, value}}; }

  template <typename Mover>
  Mover* Make(Engine::Vector3 position, float yawDegrees, const std::function<void(Mover&)>& configure) {
    auto* go = Engine::SceneObject::Create("mover");
    go->SetActive(false);
    go->SetLayer(kRacerLayer);
    go->GetTransform()->SetPositionAndRotation(position, Engine::Quaternion::Euler(0.0f, yawDegrees, 0.0f));
    auto* cc = go->AddComponent<Engine::CapsuleCharacterController>();
    cc->collidableLayers = kGroundMask;
    auto* mover = go->AddComponent<Mover>();
    mover->cc = cc;
    mover->thisTransform = go->GetTransform();
    auto* groundCheck = Engine::SceneObject::Create("ground check");
    groundCheck->GetTransform()->SetParent(go->GetTransform(), false);
    groundCheck->GetTransform()->SetLocalPosition({0.0f, kGroundCheckHeight, 0.0f});
    mover->groundCheckOrigin = groundCheck->GetTransform();
    mover->groundCheckMask = kGroundMask;
    mover->gravityCurve = ConstantCurve(1.0f);
    if (configure) configure(*mover);
    go->SetActive(true);
    return mover;
  }

  EntityMoveController* MakeMover(Engine::Vector3 position, float yawDegrees = 0.0f,
                                  const std::function<void(EntityMoveController&)>& configure = {}) {
    return Make<EntityMoveController>(position, yawDegrees, configure);
  }
  EntityAiMoveController* MakeAiMover(Engine::Vector3 position, float yawDegrees = 0.0f,
                                      const std::function<void(EntityAiMoveController&)>& configure = {}) {
    return Make<EntityAiMoveController>(position, yawDegrees, configure);
  }

  // A slope falling away along +z by degrees, its top face through the origin.
  Engine::SceneObject* DownSlope(float degrees) {
    const Engine::Quaternion tilt = Engine::Quaternion::Euler(degrees, 0.0f, 0.0f);
    return Box("slope", tilt * Engine::Vector3::Down * 0.5f, {100.0f, 1.0f, 400.0f}, 0, tilt);
  }
};

}  // namespace Mossbank::Galeway::Testing
