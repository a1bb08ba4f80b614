// The camera rig in a real headless race: the main camera, moved by its brain through the rig's
// virtual cameras, stays behind and above the player's racer and looks at it.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "headless_game.h"
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/reflection/layer_names.h"
#include "racers/entity.h"

namespace {

TEST(CameraRigInARace, TheMainCameraFollowsThePlayersRacer) {
  GalewaySupport::HeadlessGame game(7, "galeway_camera_rig_test");
  ASSERT_TRUE(game.RaceFor(1.0f)) << "the race never started";

  std::set<std::string> liveCameras;
  int checked = 0;
  for (int i = 0; i < 60 * 12 && game.Racing(); ++i) {
    game.Frame();
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(nullptr, camera);
    auto* brain = camera->GetComponent<Engine::CameraBrain>();
    ASSERT_NE(nullptr, brain);
    if (brain->LiveCamera() != nullptr) liveCameras.insert(brain->LiveCamera()->GetSceneObject()->GetName());

    Mossbank::Galeway::Entity* player = game.Level()->playerEntity();
    ASSERT_NE(nullptr, player);
    const auto* ragdoll = player->ragdollController.Get();
    if (ragdoll != nullptr && ragdoll->IsRagdoll()) continue;
    const Engine::Vector3 target = player->followTarget->GetPosition();
    const Engine::Vector3 eye = camera->GetTransform()->GetPosition();
    const Engine::Vector3 toTarget = target - eye;
    SCOPED_TRACE("frame " + std::to_string(game.frames));
    EXPECT_GT(toTarget.z, 1.0f) << "behind the racer";
    EXPECT_GT(eye.y, target.y) << "above the racer";
    EXPECT_LT(toTarget.Magnitude(), 30.0f);
    EXPECT_LT(Engine::Vector3::Angle(camera->GetTransform()->GetForward(), toTarget), 35.0f)
        << "racer framed";
    ++checked;
  }
  EXPECT_GT(checked, 300);
  EXPECT_EQ(1u, liveCameras.count("Running Camera")) << "the racer ran";
}

// A crashed racer lies wherever it fell, often on a steep stretch: the camera that frames it must
// not end up under the slope behind it, where the screen shows the ground from below.
TEST(CameraRigInARace, TheCameraStaysAboveTheGroundAfterThePlayerCrashesOnASlope) {
  for (const float crashAfter : {4.0f, 9.0f, 14.0f}) {
    SCOPED_TRACE("crash after " + std::to_string(crashAfter) + " s");
    GalewaySupport::HeadlessGame game(7, "galeway_camera_crash_test");
    ASSERT_TRUE(game.RaceFor(crashAfter)) << "the race never started";
    Mossbank::Galeway::Entity* player = game.Level()->playerEntity();
    ASSERT_NE(nullptr, player);
    player->OnCrashed();
    Engine::LayerMask ground;
    for (const char* name : {"Terrain", "Sand"})
      if (const int layer = Engine::LayerNames::Find(name); layer >= 0) ground.value |= 1u << layer;
    for (int i = 0; i < 60 * 3; ++i) {
      game.Frame();
      const Engine::Vector3 eye = Engine::Camera::Main()->GetTransform()->GetPosition();
      Engine::PhysicsHit hit;
      ASSERT_TRUE(Engine::Physics::Raycast(eye + Engine::Vector3{0.0f, 100.0f, 0.0f}, Engine::Vector3::Down,
                                           hit, 200.0f, ground))
          << "no ground under the camera";
      EXPECT_GT(eye.y, hit.point.y + 0.5f) << "frame " << i << " after the crash";
    }
  }
}

}  // namespace
