// Visibility events follow the main camera's view headless, LookAtCamera faces the camera and rests
// off screen, and CameraImpulseCaller shakes through the impulse source it finds.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/core/behaviours/camera_impulse_caller.h"
#include "kit/core/behaviours/look_at_camera.h"
#include "kit/core/behaviours/on_visibility_changed_controller.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_impulse_source.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/physics_scene/collider.h"
#include "platform/render/visibility_system.h"
#include "platform/rendering/material.h"
#include "platform/rendering/renderer.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Vector3;

// Gives each test a runtime and one main camera, which looks along positive z until Turn is
// called. Events from watched objects go into one shared list in the order they are raised, so a
// test can compare the whole history.
class CameraBehavioursTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::VisibilitySystem::Get();
    SceneObject* object = SceneObject::Create("camera");
    camera = object->AddComponent<Engine::Camera>();
    // Visibility and LookAtCamera both go by the main camera, unless a transform is given to the
    // latter.
    camera->isMain = true;
    camera->farClipPlane = 100.0f;
  }
  SceneObject* Prop(const char* name, Vector3 position) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->AddComponent<Engine::BoxCollider>();
    // The material belongs to the fixture and is shared by every prop; the renderer only refers to
    // it.
    object->AddComponent<Engine::Renderer>()->materials = {Engine::Ref<Engine::Material>(&material)};
    return object;
  }
  // Listens before the controller's first enable.
  OnVisibilityChangedController* Watch(SceneObject* object) {
    // On an active object the controller would be enabled as soon as it is added and would report
    // its first state before anyone listened.
    object->SetActive(false);
    auto* controller = object->AddComponent<OnVisibilityChangedController>();
    controller->onBecameVisible.Add([this] { events.emplace_back("visible"); });
    controller->onBecameInvisible.Add([this] { events.emplace_back("invisible"); });
    object->SetActive(true);
    return controller;
  }
  void Turn(float yaw) { camera->GetTransform()->SetRotation(Quaternion::Euler(0, yaw, 0)); }
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(1.0f / 60.0f);
  }
  // The dot product of two unit vectors: 1 when the object faces the target exactly, 0 at a right
  // angle and -1 when it faces away.
  static float Facing(const SceneObject* object, Vector3 target) {
    const Vector3 to = (target - object->GetTransform()->GetPosition()).Normalized();
    return Vector3::Dot(object->GetTransform()->GetForward(), to);
  }

  Engine::Runtime runtime;
  Engine::Material material;
  Engine::Camera* camera = nullptr;
  std::vector<std::string> events;
};

TEST_F(CameraBehavioursTest, VisibilityEventsFollowTheViewAndAreRaisedOnlyOnChange) {
  SceneObject* prop = Prop("prop", {0, 0, 10});
  // One frame before watching lets the prop's visibility be worked out, so that enabling has a
  // current state to report.
  Frames();
  OnVisibilityChangedController* controller = Watch(prop);
  EXPECT_EQ(std::vector<std::string>{"visible"}, events) << "enabling reports the current state";
  Frames(3);
  EXPECT_EQ(std::vector<std::string>{"visible"}, events);

  Turn(180);
  Frames(3);
  EXPECT_EQ((std::vector<std::string>{"visible", "invisible"}), events);
  EXPECT_FALSE(controller->IsVisible());

  // This time the prop moves and the camera stays: the view now points along negative z, so z =
  // -10 is in front of it again.
  prop->GetTransform()->SetPosition({0, 0, -10});
  Frames();
  EXPECT_EQ((std::vector<std::string>{"visible", "invisible", "visible"}), events);

  events.clear();
  controller->SetEnabled(false);
  // Turning back leaves the prop behind the camera while the controller is off. No event marks
  // that change; enabling then reports the state as it is now.
  Turn(0);
  Frames(2);
  EXPECT_TRUE(events.empty()) << "a disabled controller stays quiet";
  controller->SetEnabled(true);
  EXPECT_EQ(std::vector<std::string>{"invisible"}, events);
}

// The single entry covers both halves: enabling reports invisible at once, and the two frames
// after it do not repeat it.
TEST_F(CameraBehavioursTest, VisibilityWithoutARendererIsInvisible) {
  SceneObject* bare = SceneObject::Create("bare");
  Frames();
  Watch(bare);
  Frames(2);
  EXPECT_EQ(std::vector<std::string>{"invisible"}, events);
}

TEST_F(CameraBehavioursTest, LookAtCameraPointsItsForwardAtTheMainCameraOrTheGivenTransform) {
  camera->GetTransform()->SetPosition({2, 3, -4});
  // The places lie on different sides of the camera, above and below it, so a turn that is right
  // only for one direction or only on the level would fail.
  const Vector3 places[] = {{0, 0, 10}, {-6, 1, 4}, {5, -2, -20}, {4, 8, 0}};
  std::vector<SceneObject*> props;
  for (const Vector3& place : places) {
    props.push_back(Prop("board", place));
    props.back()->AddComponent<LookAtCamera>();
  }
  SceneObject* marker = SceneObject::Create("marker");
  marker->GetTransform()->SetPosition({-30, 0, 0});
  SceneObject* aimed = Prop("aimed", {0, 0, 0});
  // A given transform takes precedence over the main camera, so this prop must face the marker
  // instead.
  aimed->AddComponent<LookAtCamera>()->cameraTransform = marker->GetTransform();
  Frames();
  for (const SceneObject* prop : props)
    EXPECT_NEAR(1.0f, Facing(prop, {2, 3, -4}), 1e-4f) << prop->GetTransform()->GetPosition().x;
  EXPECT_NEAR(1.0f, Facing(aimed, {-30, 0, 0}), 1e-4f);
  // A right axis with no vertical part means that the prop turned and tilted towards the camera
  // without rolling.
  EXPECT_NEAR(0.0f, props[0]->GetTransform()->GetRight().y, 1e-4f) << "world up stays up";

  camera->GetTransform()->SetPosition({10, 0, 10});
  Frames();
  EXPECT_NEAR(1.0f, Facing(props[1], {10, 0, 10}), 1e-4f) << "it follows the camera each frame";
}

TEST_F(CameraBehavioursTest, LookAtCameraWithAVisibilityControllerStopsTurningOffScreen) {
  SceneObject* prop = Prop("board", {0, 0, 10});
  OnVisibilityChangedController* visibility = Watch(prop);
  auto* look = prop->AddComponent<LookAtCamera>();
  look->_visibilityChangedController = visibility;
  Frames(2);
  ASSERT_TRUE(look->IsEnabled());
  EXPECT_NEAR(1.0f, Facing(prop, {0, 0, 0}), 1e-4f);

  Turn(180);
  // The camera moves while the prop is out of view, so a prop that was still turning would face
  // (3, 0, 0) and no longer the origin.
  camera->GetTransform()->SetPosition({3, 0, 0});
  Frames(2);
  EXPECT_FALSE(look->IsEnabled());
  EXPECT_NEAR(1.0f, Facing(prop, {0, 0, 0}), 1e-4f) << "off screen it keeps its last turn";

  Turn(0);
  // Two frames leave room for the visibility change to enable the component again and for it to
  // turn towards the camera's new place.
  Frames(2);
  EXPECT_TRUE(look->IsEnabled());
  EXPECT_NEAR(1.0f, Facing(prop, {3, 0, 0}), 1e-4f);
}

// The three numbers are running impulses counted at successive steps, each including those before
// it. With playOnEnable they go 1, 2, 3: one from enabling, one from Play and one from enabling
// again.
struct ImpulseCase {
  const char* name;
  bool withSource;
  bool playOnEnable;
  int afterEnable;
  int afterPlay;
  int afterReEnable;
};

class ImpulseCalls : public CameraBehavioursTest, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(ImpulseCalls, EnablingAndPlayFireImpulsesOfTheSource) {
  const ImpulseCase& c = GetParam();
  SceneObject* shaker = SceneObject::Create("shaker");
  // Kept inactive until playOnEnable is set, since the first enable already acts on it.
  shaker->SetActive(false);
  Engine::CameraImpulseSource* source =
      c.withSource ? shaker->AddComponent<Engine::CameraImpulseSource>() : nullptr;
  auto* caller = shaker->AddComponent<CameraImpulseCaller>();
  caller->playOnEnable = c.playOnEnable;
  shaker->SetActive(true);
  // Without a source there is nothing to count, so 0 stands in and the same table fits that case.
  const auto running = [&] { return source ? source->RunningImpulses() : 0; };
  EXPECT_EQ(c.afterEnable, running());
  caller->Play();
  EXPECT_EQ(c.afterPlay, running());
  // No frame runs between the steps, so the earlier impulses have had no time to end and the
  // counts simply add up.
  caller->SetEnabled(false);
  caller->SetEnabled(true);
  EXPECT_EQ(c.afterReEnable, running());
  // The caller was never given the source, so this shows it found the one on its own object, or
  // holds null when there is none.
  EXPECT_EQ(source, caller->_impulseSource.Get());
}

// The last argument names each test after its case, so those names must be unique and contain only
// characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Sources, ImpulseCalls,
                         ::testing::Values(ImpulseCase{"PlayOnEnable", true, true, 1, 2, 3},
                                           ImpulseCase{"OnlyOnPlay", true, false, 0, 1, 1},
                                           ImpulseCase{"MissingSourceSkips", false, true, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tellwick::Kit::Core
