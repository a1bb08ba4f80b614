/*
 * Drives a camera brain frame by frame and checks which virtual camera it picks, how it moves from
 * one to the next and where the main camera ends up. The fixture puts the lens and the brain on
 * one object; tests add cameras with priorities, run quarter-second frames and compare the shown
 * position. The frame that notices a switch shows progress zero, so a one-second blend is halfway
 * on its third frame and finished on its fifth. Following, aiming and the impulse arithmetic are
 * tested without a brain, each on a runtime of its own.
 */
#include "platform/camera/camera_brain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/camera/camera_impulse_source.h"
#include "platform/camera/camera_system.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace Engine {
namespace {

// A power of two, so times add up exactly and four frames make one second.
constexpr float kDt = 0.25f;

class CameraBrainTest : public ::testing::Test {
 protected:
  CameraBrainTest() {
    // Keeps the frame time of 0.25 s below the cap; a clamped frame would throw off each blend and
    // damping value expected here.
    runtime.Time().maximumDeltaTime = 1.0f;
    auto* object = SceneObject::Create("Main Camera");
    lens = object->AddComponent<Camera>();
    brain = object->AddComponent<CameraBrain>();
  }
  // A camera that stays where it is put and keeps its rotation.
  VirtualCamera* Fixed(const char* name, int priority, Vector3 position, float fov = 60.0f) {
    auto* object = SceneObject::Create(name);
    object->GetTransform()->SetPosition(position);
    auto* camera = object->AddComponent<VirtualCamera>();
    camera->priority = priority;
    camera->fieldOfView = fov;
    return camera;
  }
  // Read from the transform, so it includes any impulse shake, which ShownPose() leaves out.
  Vector3 Shown() const { return brain->GetTransform()->GetPosition(); }
  void Frame() { runtime.RunFrame(kDt); }

  Runtime runtime;
  Camera* lens = nullptr;
  CameraBrain* brain = nullptr;
};

void ExpectNear(Vector3 expected, Vector3 actual) {
  EXPECT_NEAR(expected.x, actual.x, 1e-4f);
  EXPECT_NEAR(expected.y, actual.y, 1e-4f);
  EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

TEST_F(CameraBrainTest, LiveIsTheHighestPriorityThenTheLatestActivated) {
  // With no blend time a switch is complete in the frame that notices it, so the position can be
  // checked at once.
  brain->defaultBlend = 0.0f;
  auto* low = Fixed("low", 10, {1, 0, 0});
  auto* high = Fixed("high", 20, {2, 0, 0});
  auto* middle = Fixed("middle", 15, {3, 0, 0});
  Frame();
  EXPECT_EQ(high, brain->LiveCamera());
  ExpectNear({2, 0, 0}, Shown());

  high->GetSceneObject()->SetActive(false);
  Frame();
  EXPECT_EQ(middle, brain->LiveCamera());

  // A tie goes to the one activated last, and re-activating an older one makes it the latest.
  auto* twin = Fixed("twin", 15, {4, 0, 0});
  Frame();
  EXPECT_EQ(twin, brain->LiveCamera());
  // Both calls come between two frames, so the brain never sees a frame without this camera; the
  // new activation alone has to move it ahead of its twin.
  middle->GetSceneObject()->SetActive(false);
  middle->GetSceneObject()->SetActive(true);
  Frame();
  EXPECT_EQ(middle, brain->LiveCamera());
  ExpectNear({3, 0, 0}, Shown());

  // One camera leaves through its object and the other through its own enabled flag; either way it
  // stops being a candidate.
  middle->GetSceneObject()->SetActive(false);
  twin->SetEnabled(false);
  Frame();
  EXPECT_EQ(low, brain->LiveCamera());
}

TEST_F(CameraBrainTest, WithoutAnyCameraTheMainCameraStaysPut) {
  brain->GetTransform()->SetPosition({7, 7, 7});
  Frame();
  EXPECT_EQ(nullptr, brain->LiveCamera());
  ExpectNear({7, 7, 7}, Shown());
}

TEST_F(CameraBrainTest, BlendsToANewlyLiveCameraWithEaseInOut) {
  brain->defaultBlend = 1.0f;
  Fixed("a", 10, {0, 0, 0}, 40.0f);
  Frame();  // the first camera is cut to
  ExpectNear({0, 0, 0}, Shown());
  EXPECT_FLOAT_EQ(40.0f, lens->fieldOfView);
  EXPECT_FALSE(brain->IsBlending());

  Fixed("b", 20, {8, 0, 0}, 80.0f);
  // Progress 0, 0.25, 0.5, 0.75 through the second; eased 0, 0.15625, 0.5, 0.84375.
  const float eased[] = {0.0f, 0.15625f, 0.5f, 0.84375f};
  for (float weight : eased) {
    Frame();
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear({8 * weight, 0, 0}, Shown());
    EXPECT_NEAR(40.0f + 40.0f * weight, lens->fieldOfView, 1e-4f);
  }
  // The fifth frame brings progress to 1, which ends the blend exactly on the new camera.
  Frame();
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear({8, 0, 0}, Shown());
}

TEST_F(CameraBrainTest, OverridesPickTheBlendOfAPairFirstMatchFirst) {
  auto* a = Fixed("a", 1, {});
  auto* b = Fixed("b", 1, {});
  auto* c = Fixed("c", 1, {});
  brain->defaultBlend = 2.0f;
  // A null on either side matches any camera, and the list is searched from the front, so a broad
  // entry hides a more exact one behind it.
  brain->blendOverrides = {{a, b, 0.5f}, {nullptr, c, 0.0f}, {b, nullptr, 3.0f}, {a, c, 9.0f}};
  // BlendSeconds is asked directly and no frame runs, so the equal priorities play no part.
  struct Case {
    VirtualCamera* from;
    VirtualCamera* to;
    float seconds;
  } cases[] = {
      {a, b, 0.5f},  // exact pair
      {b, a, 3.0f},  // any destination from b
      {a, c, 0.0f},  // "any to c" comes before the exact pair
      {b, c, 0.0f},  // list order: "any to c" comes before "b to any"
      {c, a, 2.0f},  // nothing matches: the default
      {nullptr, a, 2.0f},
  };
  for (const Case& k : cases)
    EXPECT_FLOAT_EQ(k.seconds, brain->BlendSeconds(k.from, k.to))
        << (k.from ? k.from->GetName() : "none") << " to " << k.to->GetName();
}

TEST_F(CameraBrainTest, AZeroBlendCuts) {
  auto* a = Fixed("a", 10, {0, 0, 0});
  Frame();
  auto* b = Fixed("b", 20, {8, 0, 0});
  // The default is a full second, so an immediate cut can come only from the override.
  brain->defaultBlend = 1.0f;
  brain->blendOverrides = {{a, b, 0.0f}};
  Frame();
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear({8, 0, 0}, Shown());
}

TEST_F(CameraBrainTest, TheOutgoingCameraKeepsFollowingDuringTheBlend) {
  brain->defaultBlend = 1.0f;
  auto* target = SceneObject::Create("target")->GetTransform();
  auto* a = Fixed("a", 10, {});
  // Without offset or damping the camera sits exactly on its target, which makes its share of the
  // blend easy to compute.
  a->follow = target;
  a->followOffset = {0, 0, 0};
  a->followDamping = {0, 0, 0};
  Frame();
  auto* b = Fixed("b", 20, {8, 0, 0});
  a->GetSceneObject()->SetActive(false);  // as the rig does: only the chosen camera is active
  Frame();                                // switch: shows a
  target->SetPosition({0, 4, 0});
  Frame();
  Frame();  // progress 0.5: halfway between where a is now and b
  (void)b;
  // Halfway between (0, 4, 0) and (8, 0, 0). A blend that had kept the old camera's position from
  // the switch would show (4, 0, 0), so the inactive camera is still being updated.
  ExpectNear({4, 2, 0}, Shown());
}

TEST_F(CameraBrainTest, ASwitchDuringABlendStartsFromTheShownPose) {
  brain->defaultBlend = 1.0f;
  auto* a = Fixed("a", 10, {0, 0, 0});
  Frame();
  auto* b = Fixed("b", 20, {8, 0, 0});
  Frame();
  Frame();
  Frame();  // halfway: shown at 4
  ExpectNear({4, 0, 0}, Shown());
  // With b gone the brain turns back to a while the first blend is half done. Starting from b's
  // own pose would make the view jump to x = 8.
  b->GetSceneObject()->SetActive(false);
  Frame();  // back to a, from the shown pose, not from b's
  EXPECT_EQ(a, brain->LiveCamera());
  ExpectNear({4, 0, 0}, Shown());
  Frame();
  // A quarter of the way in time is 0.15625 of the remaining distance of 4, so x is 3.375.
  ExpectNear({4.0f - 4.0f * 0.15625f, 0, 0}, Shown());
}

TEST_F(CameraBrainTest, ADestroyedLiveCameraHandsOverFromTheShownPose) {
  brain->defaultBlend = 1.0f;
  Fixed("a", 10, {8, 0, 0});
  auto* b = Fixed("b", 20, {0, 0, 0});
  Frame();
  // Destroyed at once, between frames, so the next frame has no outgoing camera to read. The blend
  // has to start from the last pose shown, the origin.
  runtime.DestroyImmediate(b->GetSceneObject());
  Frame();
  ExpectNear({0, 0, 0}, Shown());
  EXPECT_TRUE(brain->IsBlending());
  Frame();
  Frame();
  ExpectNear({4, 0, 0}, Shown());
}

TEST(VirtualCamera, BodyFollowsWithDampingAndAimFramesTheTarget) {
  Runtime runtime;
  runtime.Time().maximumDeltaTime = 1.0f;
  auto* target = SceneObject::Create("target")->GetTransform();
  target->SetPosition({0, 0, 10});
  auto* camera = SceneObject::Create("cam")->AddComponent<VirtualCamera>();
  camera->follow = target;
  camera->lookAt = target;
  camera->followOffset = {0, 2, -6};
  camera->lookAtOffset = {0, 0, 4};
  // Damping works as a time constant: a frame leaves exp(-dt / damping) of the gap, and dt / ln 2
  // makes that one half. Zero, used for x, closes the gap at once.
  camera->followDamping = {0, kDt / std::log(2.0f), kDt / std::log(2.0f)};  // half the gap a frame
  camera->aimDamping = 0.0f;
  runtime.RunFrame(kDt);  // the first pose after activation is where it wants to be
  ExpectNear({0, 2, 4}, camera->GetTransform()->GetPosition());

  target->SetPosition({3, 0, 20});
  runtime.RunFrame(kDt);
  const Vector3 p = camera->GetTransform()->GetPosition();
  // The goal is (3, 2, 14). Undamped x arrives at 3, while z covers half of the way from 4 to 14
  // and stops at 9.
  ExpectNear({3, 2, 9}, p);
  // The aim is taken from the position after this frame's move, toward the target plus
  // lookAtOffset, which is (3, 0, 24).
  const Vector3 towardTarget = (Vector3{3, 0, 24} - p).Normalized();
  ExpectNear(towardTarget, camera->GetTransform()->GetForward());
}

TEST(VirtualCamera, AimTurnsWithDamping) {
  Runtime runtime;
  runtime.Time().maximumDeltaTime = 1.0f;
  auto* target = SceneObject::Create("target")->GetTransform();
  target->SetPosition({0, 0, 10});
  auto* camera = SceneObject::Create("cam")->AddComponent<VirtualCamera>();
  camera->lookAt = target;
  // The same time constant as for following: half of the 90 degree turn is made in one frame,
  // which leaves 45. Without a follow target the camera stays at the origin.
  camera->aimDamping = kDt / std::log(2.0f);
  runtime.RunFrame(kDt);
  target->SetPosition({10, 0, 0});  // a quarter turn to the right
  runtime.RunFrame(kDt);
  EXPECT_NEAR(45.0f, Vector3::Angle(Vector3::Forward, camera->GetTransform()->GetForward()), 1e-2f);
}

TEST(CameraImpulse, ShapeTimesStrengthFadesByDecayAndEnds) {
  Runtime runtime;
  auto* source = SceneObject::Create("shake")->AddComponent<CameraImpulseSource>();
  // A flat curve of height 1 over two seconds, so strength and decay alone set the value and the
  // curve's end sets the impulse's lifetime.
  source->shape = KeyframedCurve::Linear(0.0f, 1.0f, 2.0f, 1.0f);
  source->strength = 2.0f;
  source->decay = std::log(2.0f);  // halves each second
  source->direction = {0, 1, 0};
  source->GenerateImpulse();
  ExpectNear({0, 2, 0}, source->Offset());
  source->Advance(1.0f);
  // After one second the decay has halved the strength of 2 to 1.
  ExpectNear({0, 1, 0}, source->Offset());
  source->GenerateImpulse(0.5f);  // a second one adds: 1 + 0.5 * 2
  ExpectNear({0, 2, 0}, source->Offset());
  source->Advance(1.5f);  // the first is over at 2.5 s, the second at 1.5 s runs
  EXPECT_EQ(1, source->RunningImpulses());
  ExpectNear({0, 0.5f * 2.0f * std::pow(0.5f, 1.5f), 0}, source->Offset());
  // The second impulse is now 2.5 s old and past its two seconds as well, so the source is empty
  // and its offset is zero.
  source->Advance(1.0f);
  EXPECT_EQ(0, source->RunningImpulses());
  ExpectNear({0, 0, 0}, source->Offset());
}

TEST(CameraImpulse, AFullSourceDropsItsOldestImpulse) {
  Runtime runtime;
  auto* source = SceneObject::Create("shake")->AddComponent<CameraImpulseSource>();
  source->shape = KeyframedCurve::Linear(0.0f, 1.0f, 10.0f, 1.0f);
  source->decay = 0.0f;
  source->strength = 1.0f;
  // The oldest impulse is made far stronger than the rest. With a flat shape and no decay the
  // offset is a plain sum, so it equals kMaxImpulses only if this one was dropped.
  source->GenerateImpulse(100.0f);
  for (int i = 0; i < CameraImpulseSource::kMaxImpulses; ++i) source->GenerateImpulse(1.0f);
  EXPECT_EQ(CameraImpulseSource::kMaxImpulses, source->RunningImpulses());
  EXPECT_NEAR(static_cast<float>(CameraImpulseSource::kMaxImpulses), source->Offset().y, 1e-4f);
}

TEST_F(CameraBrainTest, ImpulsesShakeTheShownPoseInTheCameraAxes) {
  auto* camera = Fixed("a", 10, {1, 1, 1});
  // A yaw of 90 degrees turns the view from +z to +x, so a push of 0.5 along the view has to
  // appear as 0.5 in world x.
  camera->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
  auto* source = SceneObject::Create("shake")->AddComponent<CameraImpulseSource>();
  source->shape = KeyframedCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
  source->decay = 0.0f;
  source->strength = 0.5f;
  source->direction = {0, 0, 1};  // along the view
  Frame();
  ExpectNear({1, 1, 1}, Shown());
  source->GenerateImpulse();
  Frame();
  ExpectNear({1.5f, 1, 1}, Shown());
  // The shake is added on top of the pose that the brain keeps, so blends that start from that
  // pose do not carry it along.
  ExpectNear({1, 1, 1}, brain->ShownPose().position);
  for (int i = 0; i < 4; ++i) Frame();  // past the shape's end at 1 s
  ExpectNear({1, 1, 1}, Shown());
}

}  // namespace
}  // namespace Engine
