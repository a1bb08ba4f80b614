// The capsule movers allocate nothing in a steady frame: the runner and the self-steering mover on a
// long slope, probing the ground and the way ahead, the AI mover minding its dust effect.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "counting_allocator.h"
#include "platform/character_scene/capsule_character_controller.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/math/keyframed_curve.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics_allocations.h"
#include "platform/physics_scene/collider.h"
#include "race/level_data.h"
#include "racers/entity_ai_move_controller.h"
#include "racers/entity_move_controller.h"
#include "shell/game_data.h"

namespace {

using Engine::SceneObject;
using Engine::Vector3;
using Mossbank::Galeway::EntityAiMoveController;
using Mossbank::Galeway::EntityMoveController;

// Runs two kinds of capsule mover along one tilted box and requires the sum of the heap count and
// the physics library's count to stay unchanged over 120 frames. A shared template builds both
// movers with the same layer, masks and ground probe, and the test adds what differs: input for
// the runner, a particle system for the AI mover. Sixty uncounted frames come first, and the
// grounded checks on both sides of the measurement tie the result to movers in contact with the
// slope.
std::uint64_t MoverAllocations() { return HeapAllocationCount() + Engine::PhysicsLibraryAllocationCount(); }

constexpr int kSteadyMoverLayer = 8;
// Every layer bit except bit 8, the movers' own. It serves both collisions and ground checks, so a
// mover's capsule is not taken for ground by itself or by the other mover.
constexpr Engine::LayerMask kSteadyGround{~(1u << kSteadyMoverLayer)};

template <typename Mover>
Mover* MakeSteadyMover(Vector3 position) {
  SceneObject* go = SceneObject::Create("mover");
  // The object stays inactive until its controller, transforms, masks and curve are assigned;
  // activating it earlier would expose a half-wired mover.
  go->SetActive(false);
  go->SetLayer(kSteadyMoverLayer);
  go->GetTransform()->SetPosition(position);
  auto* cc = go->AddComponent<Engine::CapsuleCharacterController>();
  cc->collidableLayers = kSteadyGround;
  SceneObject* check = SceneObject::Create("ground check");
  check->GetTransform()->SetParent(go->GetTransform(), false);
  check->GetTransform()->SetLocalPosition({0.0f, 0.2f, 0.0f});
  auto* mover = go->AddComponent<Mover>();
  mover->cc = cc;
  mover->thisTransform = go->GetTransform();
  mover->groundCheckOrigin = check->GetTransform();
  mover->groundCheckMask = kSteadyGround;
  mover->gravityCurve = Engine::KeyframedCurve{{0.0f, 1.0f}};
  mover->maxSpeed = 30.0f;
  go->SetActive(true);
  return mover;
}

TEST(SteadyMoverFrame, RunnerAndSelfSteeringMoverAllocateNothing) {
  Engine::Runtime runtime;
  // The instance is static and may still hold an object from an earlier test, so it is cleared
  // before this test installs its own, and again at the end.
  Mossbank::Galeway::GameData::instance.Reset();
  Mossbank::Galeway::GameData* data = Mossbank::Galeway::GameData::Create();
  Mossbank::Galeway::GameData::instance = data;
  data->levelData = std::make_shared<Mossbank::Galeway::LevelData>();
  data->levelData->isPlaying = true;

  const Engine::Quaternion tilt = Engine::Quaternion::Euler(8.0f, 0.0f, 0.0f);
  SceneObject* slope = SceneObject::Create("slope");
  // The offset is rotated with the box, so it counts along the slope's own axes: half the
  // thickness down and half the length forward. The top face therefore passes through the world
  // origin and runs 4000 units ahead from there.
  slope->GetTransform()->SetPositionAndRotation(tilt * Vector3(0.0f, -0.5f, 2000.0f), tilt);
  auto* ground = slope->AddComponent<Engine::BoxCollider>();
  ground->size = {60.0f, 1.0f, 4000.0f};
  ground->RefreshShape();
  // A wall beside the AI mover's way, so its probes meet something.
  SceneObject* wall = SceneObject::Create("wall");
  // In the slope's axes the wall rises from 0 to 4, standing on the top face, and covers 100 to
  // 700 along the length.
  wall->GetTransform()->SetPositionAndRotation(tilt * Vector3(-8.0f, 2.0f, 400.0f), tilt);
  auto* side = wall->AddComponent<Engine::BoxCollider>();
  side->size = {1.0f, 4.0f, 600.0f};
  side->RefreshShape();

  auto* runner = MakeSteadyMover<EntityMoveController>({-3.0f, 0.1f, 5.0f});
  runner->accelerateInput = true;
  auto* ai = MakeSteadyMover<EntityAiMoveController>({3.0f, 0.1f, 5.0f});
  SceneObject* dust = SceneObject::Create("dust");
  ai->groundParticles1 = dust->AddComponent<Engine::ParticleSystem>();

  for (int i = 0; i < 60; ++i) runtime.RunFrame(0.02f);
  // Stops the test here if a mover is still in the air, since its frames would not represent
  // steady ground movement.
  ASSERT_TRUE(runner->IsGrounded());
  ASSERT_TRUE(ai->IsGrounded());

  const std::uint64_t before = MoverAllocations();
  for (int i = 0; i < 120; ++i) runtime.RunFrame(0.02f);
  EXPECT_EQ(MoverAllocations() - before, 0u);
  EXPECT_TRUE(runner->IsGrounded());
  EXPECT_TRUE(ai->IsGrounded());
  // From z = 5, the 180 frames of 0.02 s give the runner 3.6 s, so passing 100 takes an average of
  // over 26 units per second, close to its maxSpeed of 30.
  EXPECT_GT(runner->ThisTransform()->GetPosition().z, 100.0f);
  Mossbank::Galeway::GameData::instance.Reset();
}

}  // namespace
