// Which renderers the main camera sees, decided without any picture: from the camera's frustum,
// again each frame as the camera or the shapes move.

#include <gtest/gtest.h>

#include <memory>

#include "platform/camera/camera.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics_scene/collider.h"
#include "platform/render/visibility_system.h"
#include "platform/rendering/renderer.h"

namespace Engine {
namespace {

class VisibilityTest : public ::testing::Test {
 protected:
  Renderer* AddProp(const char* name, Vector3 position) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->AddComponent<BoxCollider>();
    Renderer* look = object->AddComponent<Renderer>();
    look->materials = {Ref<Material>(&material)};
    return look;
  }

  Camera* AddCamera(bool isMain, Vector3 position) {
    SceneObject* object = SceneObject::Create("camera");
    object->GetTransform()->SetPosition(position);
    Camera* camera = object->AddComponent<Camera>();
    camera->isMain = isMain;
    camera->farClipPlane = 100.0f;
    return camera;
  }

  Runtime runtime;
  Material material;
};

TEST_F(VisibilityTest, RenderersInTheMainCamerasViewAreVisibleAndFollowItAsItMoves) {
  Renderer* ahead = AddProp("ahead", {0, 0, 10});
  Renderer* behind = AddProp("behind", {0, 0, -10});
  Renderer* beyondFar = AddProp("beyond far", {0, 0, 150});
  Renderer* aside = AddProp("aside", {30, 0, 10});  // 72 degrees off the axis, outside a 9:16 view
  AddCamera(false, {0, 0, -40});                    // not main: the main one decides
  Camera* main = AddCamera(true, {0, 0, 0});
  VisibilitySystem& system = VisibilitySystem::Get();

  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(ahead->IsVisible());
  EXPECT_FALSE(behind->IsVisible());
  EXPECT_FALSE(beyondFar->IsVisible());
  EXPECT_FALSE(aside->IsVisible());

  main->GetTransform()->SetRotation(Quaternion::Euler(0, 180, 0));
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(ahead->IsVisible());
  EXPECT_TRUE(behind->IsVisible());

  // A wide picture takes in what a tall one leaves out.
  main->GetTransform()->SetRotation(Quaternion::Identity);
  system.SetAspect(16.0f / 9.0f);
  aside->GetTransform()->SetPosition({8, 0, 10});  // 39 degrees off: inside 16:9 (46), not 9:16 (18)
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(aside->IsVisible());
  system.SetAspect(9.0f / 16.0f);
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(aside->IsVisible());

  main->GetSceneObject()->SetActive(false);
  SceneObject::Create("other")->AddComponent<Camera>();  // any active camera when none is main
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(ahead->IsVisible());
}

TEST_F(VisibilityTest, WithoutACameraNothingIsVisible) {
  Renderer* ahead = AddProp("ahead", {0, 0, 10});
  VisibilitySystem::Get();
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(ahead->IsVisible());
  RenderView view;
  EXPECT_FALSE(VisibilitySystem::Get().CurrentView(view));
}

}  // namespace
}  // namespace Engine
