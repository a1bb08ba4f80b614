#pragma once
// The driver of one computer-controlled racer. Each frame of a running level it gives the racer's
// motor controller full forward input until the finish, and a sideways input that dodges what four
// sphere probes ahead of the racer find, or, with the way ahead clear, drifts toward a lateral lane
// that changes every few seconds. It also dresses the racer in a random set of materials.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/rendering/material.h"
#include "platform/rendering/renderer.h"

namespace Mossbank::Galeway {

class Entity;
class EntityLevelData;
class RaceStandings;

class AiEntity : public Engine::Behaviour {
  ENGINE_OBJECT(AiEntity, "Mossbank.Galeway.AiEntity", Engine::Behaviour)
 public:
  static constexpr int kHitBufferSize = 8;
  // Material slots of the body renderer, in this order.
  static constexpr int kSkinSlot = 0;
  static constexpr int kShirtSlot = 1;
  static constexpr int kPantsSlot = 2;
  static constexpr int kShoesSlot = 3;
  static constexpr int kHairSlot = 4;
  static constexpr int kMaterialSlots = 5;

  // One probe: what was cast, and the hit it settled on.
  struct HitCheckResult {
    bool didHit = false;
    Engine::Vector3 origin;
    Engine::Vector3 direction;
    float distance = 0.0f;
    // The last qualifying hit in the order the physics returned them; all zero when none qualified.
    Engine::PhysicsHit bestHit;
    float radius = 0.0f;
    Engine::Vector3 endPos;
    // Of the last hit examined that was neither terrain nor the racer itself, qualifying or not.
    float dot = 0.0f;
    Engine::Vector3 normal;
  };

  static void DeclareFields(Engine::Fields<AiEntity>& f);

  Engine::Ref<Entity> entity;
  float radius = 0.25f;    // of the probe spheres
  float distance = 20.0f;  // length of each probe
  Engine::LayerMask hitCheckMask;
  std::array<Engine::PhysicsHit, kHitBufferSize> hitsTemp{};
  int numHitsTemp = 0;
  // This frame's probes, for debug drawing.
  std::vector<HitCheckResult> hitChecks;
  Engine::Vector3 origin;                 // where this frame's probes start
  float idealXPos = 0.0f;                 // world X the racer drifts toward when nothing is ahead
  float nextIdealXPosChangedTime = 0.0f;  // level time of the next lane change
  float reactionTurnSpeed = 5.0f;         // per second
  std::int64_t thisEntity = 0;  // instance id of the racer's root object, whose colliders probes ignore
  float lastXInput = 0.0f;
  std::vector<Engine::Ref<Engine::Material>> skinMaterials;
  std::vector<Engine::Ref<Engine::Material>> hairMaterials;
  std::vector<Engine::Ref<Engine::Material>> shirtMaterials;
  std::vector<Engine::Ref<Engine::Material>> pantsMaterials;
  std::vector<Engine::Ref<Engine::Material>> shoesMaterials;
  Engine::Ref<Engine::Renderer> _renderer;  // the body renderer
  bool drawGizmos = false;
  Engine::Color color{1.0f, 0.0f, 0.0f, 1.0f};

  // One sphere probe from origin along direction, appended to hitChecks.
  HitCheckResult Check(Engine::Vector3 direction);
  // A random material per slot; an empty choice list leaves its slot empty.
  void SetMaterials();
  // The steering of one frame.
  void Steer();

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

 private:
  // This racer's entry in the standings, or null.
  const EntityLevelData* OwnStandingsEntry(const RaceStandings& level);
  std::size_t _standingsSlot = 0;  // where the entry was found last
};

}  // namespace Mossbank::Galeway
