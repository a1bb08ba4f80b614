#include "platform/camera/camera.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/vector4.h"

namespace Engine {
namespace {

Vector3 ToNdc(const Matrix4x4& m, Vector3 p) {
  const Vector4 c = m * Vector4(p.x, p.y, p.z, 1.0f);
  return {c.x / c.w, c.y / c.w, c.z / c.w};
}

TEST(CameraProjection, MapsThePlanesAndTheFrustumEdges) {
  // 90 degrees vertical at aspect 2: the top edge at z is y = z, the right edge x = 2z; depth at
  // z = 10 is 102 / 100 - 2 * 101 / (100 * 10).
  const Matrix4x4 m = Camera::Perspective(90.0f, 2.0f, 1.0f, 101.0f);
  struct Case {
    Vector3 point;
    Vector3 ndc;
  } cases[] = {
      {{0, 0, 1}, {0, 0, -1}},
      {{0, 0, 101}, {0, 0, 1}},
      {{0, 10, 10}, {0, 1, 0.818f}},
      {{20, 0, 10}, {1, 0, 0.818f}},
      {{-10, -5, 10}, {-0.5f, -0.5f, 0.818f}},
  };
  for (const Case& c : cases) {
    const Vector3 ndc = ToNdc(m, c.point);
    EXPECT_NEAR(c.ndc.x, ndc.x, 1e-5f);
    EXPECT_NEAR(c.ndc.y, ndc.y, 1e-5f);
    EXPECT_NEAR(c.ndc.z, ndc.z, 1e-5f);
  }
}

TEST(CameraProjection, ViewMatrixPutsTheWorldInFrontOfTheLens) {
  Runtime runtime;
  auto* object = SceneObject::Create("Camera");
  auto* camera = object->AddComponent<Camera>();
  object->GetTransform()->SetPosition({5, 2, 0});
  object->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));  // looking along +x
  const Vector3 view = camera->ViewMatrix().MultiplyPoint3x4({15, 3, 1});
  EXPECT_NEAR(10.0f, view.z, 1e-4f);  // ahead
  EXPECT_NEAR(1.0f, view.y, 1e-4f);
  EXPECT_NEAR(-1.0f, view.x, 1e-4f);  // world +z is to the left when looking along +x
}

TEST(CameraMain, IsTheEnabledCameraFlaggedMain) {
  Runtime runtime;
  auto* side = SceneObject::Create("Side")->AddComponent<Camera>();
  EXPECT_EQ(nullptr, Camera::Main());
  auto* main = SceneObject::Create("Main")->AddComponent<Camera>();
  main->isMain = true;
  EXPECT_EQ(main, Camera::Main());
  main->SetEnabled(false);
  EXPECT_EQ(nullptr, Camera::Main());
  (void)side;
}

}  // namespace
}  // namespace Engine
