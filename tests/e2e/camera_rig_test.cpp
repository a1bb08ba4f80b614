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

}  // namespace
