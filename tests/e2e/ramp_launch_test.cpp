// Every jump ramp the track sections ship, ridden by the player's racer from many start points: the
// racer leaves the lip along the ramp's face, not flattened by the rounded edge, and flies long
// enough for the landing boost.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content_fixture.h"
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "platform/math/scalar_math.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/physics_scene/collider.h"
#include "platform/reflection/clone.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/player_drag_input.h"

namespace Mossbank::Galeway::Testing {
namespace {

using Engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRides = 20;

// Samples the racer's motor once per physics step, before the motors move: what the last step did.
class LaunchWatch final : public Engine::Behaviour {
  ENGINE_OBJECT(LaunchWatch, "Tests.LaunchWatch", Engine::Behaviour)
 public:
  Engine::KinematicCharacterMotor* motor = nullptr;
  CharacterMotorController* controller = nullptr;
  float lipZ = 0.0f;

  bool tookOff = false;
  bool landed = false;
  float launchAngle = 0.0f;  // degrees above the horizontal
  float airTime = 0.0f;

  void OnPhysicsStep() override {
    if (!motor || landed) return;
    const bool stable = motor->GroundingStatus().isStableOnGround;
    // The first take-off near the lip; a hop on the run-up does not count.
    if (!tookOff && _wasStable && !stable && Engine::Math::Abs(motor->Position().z - lipZ) < 2.0f) {
      tookOff = true;
      const Vector3 v = _lastVelocity;
      launchAngle = std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * Engine::Math::RadToDeg;
    } else if (tookOff && !_wasStable && stable) {
      landed = true;
      airTime = controller->airTime;
    }
    _wasStable = stable;
    _lastVelocity = motor->BaseVelocity();
  }

 private:
  bool _wasStable = false;
  Vector3 _lastVelocity;
};

// A ramp's lip and the rise of the face that leads up to it, from its mesh (section space).
struct RampShape {
  float xMin = 0.0f, xMax = 0.0f;
  float lipZ = 0.0f;
  float faceAngle = 0.0f;
};

RampShape ShapeOf(const Engine::MeshCollider& mesh) {
  RampShape shape;
  float lipY = -1e9f;
  shape.lipZ = -1e9f;
  shape.xMin = 1e9f;
  shape.xMax = -1e9f;
  for (const Vector3& v : mesh.vertices) {
    shape.xMin = std::fmin(shape.xMin, v.x);
    shape.xMax = std::fmax(shape.xMax, v.x);
    if (v.z > shape.lipZ) shape.lipZ = v.z;
  }
  float beforeZ = -1e9f;
  for (const Vector3& v : mesh.vertices) {
    if (v.z == shape.lipZ) lipY = std::fmax(lipY, v.y);
    if (v.z < shape.lipZ) beforeZ = std::fmax(beforeZ, v.z);
  }
  float beforeY = -1e9f;
  for (const Vector3& v : mesh.vertices)
    if (v.z == beforeZ) beforeY = std::fmax(beforeY, v.y);
  shape.faceAngle = std::atan2(lipY - beforeY, shape.lipZ - beforeZ) * Engine::Math::RadToDeg;
  return shape;
}

// The catalogue's track sections that carry a ramp (a mesh collider).
std::vector<std::string> JumpSections() {
  std::vector<std::string> out;
  const Engine::AssetStore store{AssetsRoot()};
  for (const std::string& address : store.Addresses("Track Sections")) {
    std::ifstream file(AssetsRoot() + "/" + address);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (text.find("Engine.MeshCollider") != std::string::npos) out.push_back(address);
  }
  return out;
}

class RampLaunch : public ContentFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  // Each section on the ground of the level whose track holds it, where that track puts it.
  void SetUp() override {
    spot = FindSection(GetParam());
    ASSERT_FALSE(spot.levelScene.empty()) << GetParam() << " has no place on any level's track";
    terrain = LoadLevelTerrain(spot.levelScene);
    ASSERT_NE(nullptr, terrain);
    game = &StartedLevel();
  }

  SectionSpot spot;
  Engine::Terrain* terrain = nullptr;
  GameData* game = nullptr;
};

TEST_P(RampLaunch, EveryRideLeavesAlongTheFaceIntoABoostLongJump) {
  const Engine::SceneObject* original = Template(GetParam());
  ASSERT_NE(nullptr, original);
  const Vector3 at = spot.origin;
  Engine::SceneObject* section = Engine::Clone(original, at, Engine::Quaternion::Identity);
  std::vector<Engine::MeshCollider*> meshes;
  section->GetComponentsInChildren(meshes);
  // The riding surfaces; the side walls are meshes of their own.
  std::vector<Engine::MeshCollider*> ramps;
  for (Engine::MeshCollider* mesh : meshes)
    if (mesh->GetSceneObject()->GetName().find("Sides") == std::string::npos) ramps.push_back(mesh);
  ASSERT_FALSE(ramps.empty());
  const Engine::SceneObject* racerTemplate = Template("templates/racers/player.json");
  ASSERT_NE(nullptr, racerTemplate);

  for (const Engine::MeshCollider* ramp : ramps) {
    const RampShape shape = ShapeOf(*ramp);
    ASSERT_GT(shape.faceAngle, 20.0f) << ramp->GetSceneObject()->GetName();
    for (int ride = 0; ride < kRides; ++ride) {
      // Lanes across the ramp and start points a fraction of a step apart, so the lip is met at
      // every phase of the physics step.
      const float lane =
          shape.xMin + 2.0f + (shape.xMax - shape.xMin - 4.0f) * static_cast<float>(ride % 5) / 4.0f;
      const float startZ = at.z - 45.0f - 0.23f * static_cast<float>(ride);
      SCOPED_TRACE(ramp->GetSceneObject()->GetName() + " ride " + std::to_string(ride) + " from x " +
                   std::to_string(lane) + " z " + std::to_string(startZ));
      const Vector3 start{lane, 0.0f, startZ};
      Engine::SceneObject* racer = Engine::Clone(
          racerTemplate, Vector3{lane, terrain->SampleHeight(start), startZ}, Engine::Quaternion::Identity);
      // The ride holds the shared input itself, in place of the racer's screen controls.
      runtime.DestroyImmediate(racer->GetComponent<PlayerDragInput>());
      auto* entity = racer->GetComponent<Entity>();
      auto* watch = Engine::SceneObject::Create("watch")->AddComponent<LaunchWatch>();
      watch->controller = entity->cc.Get();
      watch->motor = watch->controller->Motor.Get();
      watch->lipZ = at.z + shape.lipZ;

      for (int frame = 0; frame < 12 * 60 && !watch->landed; ++frame) {
        game->playerInput = Vector3{0.0f, 0.0f, 1.0f};
        runtime.RunFrame(kFrame);
      }
      ASSERT_TRUE(watch->tookOff);
      ASSERT_TRUE(watch->landed);
      EXPECT_NEAR(shape.faceAngle, watch->launchAngle, 3.0f);
      EXPECT_GT(watch->airTime, watch->controller->requiredAirTime);
      EXPECT_FALSE(entity->ragdollController->IsRagdoll());
      runtime.DestroyImmediate(watch->GetSceneObject());
      runtime.DestroyImmediate(racer);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, RampLaunch, ::testing::ValuesIn(JumpSections()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string stem = info.param.substr(info.param.rfind('/') + 1);
                           return stem.substr(0, stem.find('.'));
                         });

}  // namespace
}  // namespace Mossbank::Galeway::Testing
