// Pictures of skinned meshes: each part is drawn where its joints' bones put it, weighted; binding
// other bones moves the mesh to them; the sun's shadow follows the pose; a mesh with more joints
// than a draw takes is said so once and drawn in its bind pose.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log_sinks.h"
#include "platform/math/scalar_math.h"
#include "platform/physics_scene/collider.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_environment.h"
#include "platform/rendering/renderer.h"
#include "support/skinned_figure.h"

namespace Engine {
namespace {

using GalewayTesting::kBindArm;
using GalewayTesting::kBindBase;
using GalewayTesting::kBindBlend;

constexpr int kWidth = 120;
constexpr int kHeight = 160;
// In front of the default view, which looks along +z from the origin.
constexpr Vector3 kFigureAt{0.0f, -1.5f, 8.0f};

struct Rgb {
  float r, g, b;
  float Sum() const { return r + g + b; }
};

float Difference(Rgb a, Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

class SkinnedMeshPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    renderer = OffscreenRenderer::Create(kWidth, kHeight, error);
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here, skinned pictures skipped: " << error;
    painted.unlit = true;
    painted.useVertexColors = true;
  }

  SkinnedMeshRenderer* AddFigure(const Mesh& mesh, Vector3 at, GalewayTesting::Skeleton& skeleton) {
    SceneObject* figure = SceneObject::Create("Figure");
    figure->GetTransform()->SetPosition(at);
    skeleton = GalewayTesting::AddSkeleton(figure->GetTransform(), {});
    auto* skin = figure->AddComponent<SkinnedMeshRenderer>();
    skin->mesh = Ref<Mesh>(const_cast<Mesh*>(&mesh));
    skin->materials = {Ref<Material>(&painted)};
    skin->bones = {skeleton.root, skeleton.arm};
    skin->rootBone = skeleton.root;
    return skin;
  }

  FrameStats Render() {
    view.aspect = static_cast<float>(kWidth) / kHeight;
    FrameStats stats = renderer->Render(view);
    renderer->ReadPixels(pixels);
    return stats;
  }

  // The pixel a world point lands on.
  Rgb At(Vector3 world) const {
    Color c;
    const bool on = GalewayTesting::PixelAt(pixels, kWidth, kHeight, view, world, c);
    EXPECT_TRUE(on) << "off the picture";
    return on ? Rgb{c.r, c.g, c.b} : Rgb{};
  }
  // Whether the cube of that colour is drawn at the figure-space centre (the cube's near face).
  bool Shows(Vector3 figureAt, Vector3 centre, Color color) const {
    return Difference(At(figureAt + centre - Vector3{0, 0, 0.5f}), color) < 0.15f;
  }

  Runtime runtime;
  CaptureLogSink log;
  std::unique_ptr<OffscreenRenderer> renderer;
  Material painted;
  RenderView view;
  std::vector<std::uint8_t> pixels;
};

TEST_F(SkinnedMeshPictureTest, EachPartIsDrawnWhereItsWeightedJointsPutIt) {
  struct Pose {
    const char* name;
    Vector3 armBone;
    Vector3 armTurn;  // Euler angles
    Vector3 arm;      // the arm's centre, in the figure's space
    Vector3 blend;    // the blend's, half way between where each joint alone would put it
  };
  const Pose poses[] = {
      {"bind pose", {0, 1.5f, 0}, {0, 0, 0}, kBindArm, kBindBlend},
      {"arm bone raised by 2", {0, 3.5f, 0}, {0, 0, 0}, {0, 4, 0}, {2, 1.5f, 0}},
      {"arm bone turned a quarter about z", {0, 1.5f, 0}, {0, 0, 90}, {-0.5f, 1.5f, 0}, {1.5f, 2, 0}},
  };
  const auto mesh = GalewayTesting::SkinnedFigureMesh();
  GalewayTesting::Skeleton skeleton;
  AddFigure(*mesh, kFigureAt, skeleton);
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.name);
    skeleton.arm->SetLocalPosition(pose.armBone);
    skeleton.arm->SetLocalRotation(Quaternion::Euler(pose.armTurn));
    const FrameStats stats = Render();
    EXPECT_EQ(1, stats.skinned);
    EXPECT_TRUE(Shows(kFigureAt, kBindBase, kRed)) << "the base follows the root bone, which stays";
    EXPECT_TRUE(Shows(kFigureAt, pose.arm, kGreen));
    EXPECT_TRUE(Shows(kFigureAt, pose.blend, kBlue));
    if ((pose.arm - kBindArm).Magnitude() > 1.0f) {
      EXPECT_FALSE(Shows(kFigureAt, kBindArm, kGreen)) << "nothing left where the arm was bound";
    }
    if ((pose.blend - kBindBlend).Magnitude() > 1.0f) {
      EXPECT_FALSE(Shows(kFigureAt, kBindBlend, kBlue)) << "nothing left where the blend was bound";
    }
  }
}

TEST_F(SkinnedMeshPictureTest, BoundToAnotherSkeletonTheMeshFollowsItWhileItsTwinKeepsItsOwn) {
  const auto mesh = GalewayTesting::SkinnedFigureMesh();
  GalewayTesting::Skeleton own, twins;
  SkinnedMeshRenderer* skin = AddFigure(*mesh, kFigureAt, own);
  AddFigure(*mesh, kFigureAt, twins);
  // Another figure's skeleton, named like the mesh's, higher up and with its arm turned.
  const Vector3 otherAt = kFigureAt + Vector3{0.8f, 1.2f, 0};
  GalewayTesting::Skeleton other = GalewayTesting::AddSkeleton(nullptr, otherAt);
  other.arm->SetLocalRotation(Quaternion::Euler(0, 0, 90));

  Render();
  const std::vector<std::uint8_t> before = pixels;
  EXPECT_TRUE(Shows(kFigureAt, kBindArm, kGreen));

  skin->rootBone = other.root;
  skin->bones = {other.root, other.arm};
  const FrameStats stats = Render();
  EXPECT_NE(before, pixels);
  EXPECT_EQ(1, stats.drawCalls) << "both figures of the mesh in one instanced draw";
  EXPECT_EQ(2, stats.skinned);
  EXPECT_TRUE(Shows(otherAt, kBindBase, kRed));
  EXPECT_TRUE(Shows(otherAt, {-0.5f, 1.5f, 0}, kGreen)) << "the arm on the other skeleton's turned arm";
  EXPECT_TRUE(Shows(kFigureAt, kBindArm, kGreen)) << "the twin stays on its own skeleton";
  EXPECT_TRUE(Shows(kFigureAt, kBindBase, kRed));

  twins.arm->SetLocalPosition(twins.arm->GetLocalPosition() + Vector3{0, 2, 0});
  Render();
  EXPECT_FALSE(Shows(kFigureAt, kBindArm, kGreen)) << "neither figure's arm is left at the first skeleton's";
  EXPECT_TRUE(Shows(kFigureAt, {0, 4, 0}, kGreen));
}

TEST_F(SkinnedMeshPictureTest, TheSunsShadowFollowsThePose) {
  Material ground;
  SceneObject* floor = SceneObject::Create("floor");
  floor->GetTransform()->SetPosition(kFigureAt - Vector3{0, 0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {30, 1, 30};
  floor->AddComponent<Renderer>()->materials = {Ref<Material>(&ground)};
  auto* environment = SceneObject::Create("environment")->AddComponent<RenderEnvironment>();
  environment->settings.sunRotation = {90, 0, 0};  // straight down
  const auto mesh = GalewayTesting::SkinnedFigureMesh();
  GalewayTesting::Skeleton skeleton;
  AddFigure(*mesh, kFigureAt, skeleton);
  // From above and in front, looking down at the figure's feet; the floor under the arm is in view.
  view.position = {0, 3, 2};
  view.rotation = Quaternion::Euler(std::atan2(4.5f, 6.0f) * Math::RadToDeg, 0, 0);

  const Vector3 underArm = kFigureAt + Vector3{kBindArm.x, 0, kBindArm.z};
  // Raised and brought forward, so the view sees the floor under it and where it was.
  const Vector3 moved{0, 2, -2.5f};
  const Vector3 underMovedArm = underArm + Vector3{0, 0, moved.z};
  Render();
  const float bindShade = At(underArm).Sum(), bindLit = At(underMovedArm).Sum();
  EXPECT_LT(bindShade, bindLit - 0.3f) << "in the bind pose the arm shades the floor under it";

  skeleton.arm->SetLocalPosition(GalewayTesting::kArmBone + moved);
  Render();
  EXPECT_LT(At(underMovedArm).Sum(), At(underArm).Sum() - 0.3f) << "the shade moved with the arm";
}

TEST_F(SkinnedMeshPictureTest, AMeshWithMoreJointsThanADrawTakesIsSaidOnceAndDrawnInItsBindPose) {
  const int joints = SkinnedMeshRenderer::kMaxJoints + 1;
  const auto mesh = GalewayTesting::SkinnedFigureMesh(joints, static_cast<std::uint16_t>(joints - 1));
  GalewayTesting::Skeleton skeleton;
  SkinnedMeshRenderer* skin = AddFigure(*mesh, kFigureAt, skeleton);
  skin->bones.assign(static_cast<std::size_t>(joints), Ref<Transform>(skeleton.root));
  skin->bones.back() = skeleton.arm;
  skeleton.arm->SetLocalPosition(GalewayTesting::kArmBone + Vector3{0, 2, 0});

  FrameStats stats = Render();
  stats = Render();
  EXPECT_EQ(0, stats.skinned);
  EXPECT_EQ(1, stats.drawCalls);
  EXPECT_TRUE(Shows(kFigureAt, kBindArm, kGreen));
  EXPECT_TRUE(Shows(kFigureAt, kBindBlend, kBlue));
  const std::vector<std::string> warnings = log.Messages(LogLevel::Warning);
  ASSERT_EQ(1u, warnings.size());
  EXPECT_NE(std::string::npos, warnings[0].find("three cubes has 65 joints, more than the 64"))
      << warnings[0];
}

}  // namespace
}  // namespace Engine
