// Pictures of small known scenes rendered offscreen, checked by their properties rather than against
// stored pixels: where a box lands, what fog does to far ground, the sky's colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics_scene/collider.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_environment.h"
#include "platform/rendering/render_pipeline.h"
#include "platform/rendering/renderer.h"
#include "platform/terrain_scene/terrain.h"

namespace Engine {
namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 160;

struct Rgb {
  float r, g, b;
};

// Distance between two colours in 0..1 units per channel.
float Difference(Rgb a, Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    renderer = OffscreenRenderer::Create(kWidth, kHeight, error);
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here, picture tests skipped: " << error;
  }

  Rgb Pixel(int x, int y) const {
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }

  // The pixel a world point lands on.
  static void Project(RenderView view, Vector3 world, int& x, int& y) {
    view.aspect = static_cast<float>(kWidth) / kHeight;
    Vector4 clip = view.ViewProjectionMatrix() * Vector4{world.x, world.y, world.z, 1.0f};
    x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
    y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kHeight);
  }

  void RenderFrom(const RenderView& view) {
    renderer->Render(view);
    renderer->ReadPixels(pixels);
  }

  Material* NewMaterial(Color color, bool unlit) {
    materials.push_back(std::make_unique<Material>());
    materials.back()->color = color;
    materials.back()->unlit = unlit;
    return materials.back().get();
  }

  SceneObject* AddBox(Vector3 position, Vector3 size, Material* look) {
    SceneObject* object = SceneObject::Create("box");
    object->GetTransform()->SetPosition(position);
    object->AddComponent<BoxCollider>()->size = size;
    object->AddComponent<Renderer>()->materials = {Ref<Material>(look)};
    return object;
  }

  // A flat ground 400 x 400 at height 0, starting 200 to the left of the origin.
  void AddGround(Material* look) {
    SceneObject* object = SceneObject::Create("ground");
    object->GetTransform()->SetPosition({-200, 0, 0});
    Terrain* terrain = object->AddComponent<Terrain>();
    terrain->SetSize({400, 10, 400});
    object->AddComponent<Renderer>()->materials = {Ref<Material>(look)};
  }

  void SetEnvironment(Color top, Color horizon) {
    SceneObject* object = SceneObject::Create("environment");
    auto* environment = object->AddComponent<RenderEnvironment>();
    environment->settings.skyTopColor = top;
    environment->settings.skyHorizonColor = horizon;
  }

  // A pipeline whose renderer data's first feature is the given fog.
  void UseFog(Color color, float start, float end, bool active) {
    fog = std::make_unique<FogRendererFeature>();
    fog->isActive = active;
    fog->settings.color = color;
    fog->settings.startDistance = start;
    fog->settings.endDistance = end;
    data = std::make_unique<RendererData>();
    data->rendererFeatures = {Ref<RendererFeature>(fog.get())};
    pipeline = std::make_unique<ForwardRenderPipelineAsset>();
    pipeline->rendererDataList = {Ref<RendererData>(data.get())};
    GraphicsSettings::SetCurrentRenderPipeline(pipeline.get());
  }

  Runtime runtime;
  std::unique_ptr<OffscreenRenderer> renderer;
  std::vector<std::uint8_t> pixels;
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::unique_ptr<FogRendererFeature> fog;
  std::unique_ptr<RendererData> data;
  std::unique_ptr<ForwardRenderPipelineAsset> pipeline;
};

TEST_F(PictureTest, BoxCoversTheRegionItsProjectionPredicts) {
  const Color red{0.9f, 0.1f, 0.1f, 1.0f};
  // Off centre, so a flipped axis or a wrong aspect shows: 2 x 2 x 2 with its near face at z = 9.
  AddBox({1.5f, -1.0f, 10.0f}, {2, 2, 2}, NewMaterial(red, true));
  RenderView view;
  view.fieldOfView = 60.0f;
  RenderFrom(view);
  // The near face (x 0.5..2.5, y -2..0 at depth 9) is covered; nothing lies outside the projection of
  // the eight corners (depths 9 and 11).
  const float f = 1.0f / std::tan(30.0f * Math::DegToRad);
  const float aspect = static_cast<float>(kWidth) / kHeight;
  auto column = [&](float x, float depth) { return (x * f / aspect / depth * 0.5f + 0.5f) * kWidth; };
  auto row = [&](float y, float depth) { return (0.5f - y * f / depth * 0.5f) * kHeight; };
  const float left = column(0.5f, 9), right = column(2.5f, 9), top = row(0.0f, 9), bottom = row(-2.0f, 9);
  const float outerLeft = column(0.5f, 11), outerBottom = bottom;
  int insideWrong = 0, outsideRed = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      float cx = x + 0.5f, cy = y + 0.5f;
      bool isRed = Difference(Pixel(x, y), red) < 0.1f;
      bool inside = cx > left + 1 && cx < right - 1 && cy > top + 1 && cy < bottom - 1;
      bool outside = cx < outerLeft - 1 || cx > right + 1 || cy < top - 1 || cy > outerBottom + 1;
      if (inside && !isRed) ++insideWrong;
      if (outside && isRed) ++outsideRed;
    }
  }
  EXPECT_EQ(insideWrong, 0) << "box region " << left << ".." << right << " x " << top << ".." << bottom;
  EXPECT_EQ(outsideRed, 0);
}

TEST_F(PictureTest, ARacersFigureCoversTheRegionItsPartsProjectTo) {
  const Color red{0.9f, 0.1f, 0.1f, 1.0f};
  // A look with no shapes of its own dressing its siblings, as a racer's does: a capsule body and
  // a sphere head, off centre so a flipped axis shows.
  SceneObject* racer = SceneObject::Create("racer");
  racer->GetTransform()->SetPosition({0.8f, -1.0f, 6.0f});
  auto child = [&](const char* name, Vector3 local) {
    SceneObject* part = SceneObject::Create(name);
    part->GetTransform()->SetParent(racer->GetTransform());
    part->GetTransform()->SetLocalPosition(local);
    return part;
  };
  child("Look", {})->AddComponent<Renderer>()->materials = {Ref<Material>(NewMaterial(red, true))};
  auto* body = child("Body", {0, 1.0f, 0})->AddComponent<CapsuleCollider>();
  body->radius = 0.3f;
  body->height = 1.2f;
  child("Head", {0, 1.9f, 0})->AddComponent<SphereCollider>()->radius = 0.25f;
  RenderView view;
  RenderFrom(view);

  // Points on the front of each part land on red pixels.
  for (Vector3 point : {Vector3{0.8f, -0.3f, 5.7f}, Vector3{0.8f, 0.0f, 5.7f}, Vector3{0.8f, 0.3f, 5.7f},
                        Vector3{0.8f, 0.9f, 5.75f}}) {
    int x, y;
    Project(view, point, x, y);
    EXPECT_LT(Difference(Pixel(x, y), red), 0.1f) << point.y;
  }
  // Nothing red lies outside the projection of the figure's box (x 0.5..1.1, y -0.6..1.15, z 5.7..6.3).
  int left = kWidth, right = 0, top = kHeight, bottom = 0;
  for (float x : {0.5f, 1.1f})
    for (float y : {-0.6f, 1.15f})
      for (float z : {5.7f, 6.3f}) {
        int px, py;
        Project(view, {x, y, z}, px, py);
        left = std::min(left, px), right = std::max(right, px);
        top = std::min(top, py), bottom = std::max(bottom, py);
      }
  int outsideRed = 0, insideRed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool isRed = Difference(Pixel(x, y), red) < 0.1f;
      const bool inside = x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1;
      outsideRed += isRed && !inside;
      insideRed += isRed && inside;
    }
  EXPECT_EQ(outsideRed, 0);
  // The silhouette fills most of its box: a capsule and a ball leave only the corners.
  EXPECT_GT(insideRed, (right - left) * (bottom - top) / 2);
}

TEST_F(PictureTest, BoxOutsideTheViewIsCulledAndDrawsNothing) {
  AddBox({0, 0, 10}, {1, 1, 1}, NewMaterial(Color::Red, true));
  AddBox({0, 0, -10}, {1, 1, 1}, NewMaterial(Color::Red, true));
  FrameStats stats = renderer->Render(RenderView{});
  EXPECT_EQ(stats.drawCalls, 1);
  EXPECT_EQ(stats.culled, 1);
  EXPECT_EQ(stats.triangles, 12);
}

TEST_F(PictureTest, FogMovesDistantGroundTowardTheFogColourOnlyWhenOn) {
  const Color ground{0.2f, 0.6f, 0.2f, 1.0f};
  const Color fogColor{0.9f, 0.3f, 0.9f, 1.0f};  // unlike sky and ground, so its share is plain
  AddGround(NewMaterial(ground, true));
  RenderView view;
  view.position = {0, 2, 1};
  view.rotation = Quaternion::Euler(5, 0, 0);  // a little down, so the far ground is in view
  // The bottom row looks 35 degrees down, at ground 2 / sin(35) = 3.5 away; the middle 5 degrees down,
  // at 2 / sin(5) = 23 away.
  const int nearRow = kHeight - 1;
  const int farRow = kHeight / 2;

  for (bool active : {false, true}) {
    SCOPED_TRACE(active ? "fog on" : "fog off");
    UseFog(fogColor, 5.0f, 12.0f, active);
    RenderFrom(view);
    Rgb near = Pixel(kWidth / 2, nearRow);
    Rgb far = Pixel(kWidth / 2, farRow);
    EXPECT_LT(Difference(near, ground), 0.15f);
    if (active) {
      EXPECT_LT(Difference(far, fogColor), 0.1f);
    } else {
      EXPECT_LT(Difference(far, ground), 0.05f);
    }
  }
}

TEST_F(PictureTest, TheScenesFogColourWinsOverTheFeaturesOwn) {
  const Color ground{0.2f, 0.6f, 0.2f, 1.0f};
  const Color sceneFog{0.95f, 0.85f, 0.6f, 1.0f};
  AddGround(NewMaterial(ground, true));
  SetEnvironment({}, {});
  FindFirstOfType<RenderEnvironment>()->settings.fogColor = sceneFog;
  UseFog({0.9f, 0.3f, 0.9f, 1.0f}, 5.0f, 12.0f, true);
  RenderView view;
  view.position = {0, 2, 1};
  view.rotation = Quaternion::Euler(5, 0, 0);
  RenderFrom(view);
  EXPECT_LT(Difference(Pixel(kWidth / 2, kHeight / 2), sceneFog), 0.1f);
}

TEST_F(PictureTest, SkyShowsTheHorizonColourLevelAndTheTopColourOverhead) {
  struct Theme {
    const char* name;
    Color top;
    Color horizon;
  };
  // The themes' skies, top to horizon.
  const Theme themes[] = {{"GrassLand", {0.353f, 0.722f, 0.941f}, {0.867f, 0.953f, 1.0f}},
                          {"Desert", {0.961f, 0.725f, 0.443f}, {1.0f, 0.914f, 0.780f}},
                          {"MountainsWinter", {0.561f, 0.722f, 0.910f}, {0.933f, 0.961f, 1.0f}}};
  SetEnvironment({}, {});
  auto* environment = FindFirstOfType<RenderEnvironment>();
  for (const Theme& theme : themes) {
    SCOPED_TRACE(theme.name);
    environment->settings.skyTopColor = theme.top;
    environment->settings.skyHorizonColor = theme.horizon;
    RenderView level;
    RenderFrom(level);
    EXPECT_LT(Difference(Pixel(kWidth / 2, kHeight / 2), theme.horizon), 0.03f);
    // Halfway up the upper half of a level view the gradient is between the two.
    Rgb between = Pixel(kWidth / 2, kHeight / 4);
    EXPECT_GT(Difference(between, theme.horizon), 0.03f);
    EXPECT_GT(Difference(between, theme.top), 0.03f);
    RenderView overhead;
    overhead.rotation = Quaternion::Euler(-90, 0, 0);
    RenderFrom(overhead);
    EXPECT_LT(Difference(Pixel(kWidth / 2, 0), theme.top), 0.03f);
    EXPECT_LT(Difference(Pixel(kWidth / 2, kHeight / 2), theme.top), 0.03f);
  }
}

TEST_F(PictureTest, SunLightsTheFacesTurnedToIt) {
  SceneObject* environment = SceneObject::Create("environment");
  auto& settings = environment->AddComponent<RenderEnvironment>()->settings;
  settings.sunRotation = {0, 0, 0};  // travels along +z, onto the faces that look back at -z
  settings.ambientIntensity = 0.2f;
  settings.sunIntensity = 0.8f;
  settings.sunColor = Color::White;
  settings.skyTopColor = settings.groundColor = Color::White;
  AddBox({0, 0, 10}, {4, 4, 4}, NewMaterial(Color::White, false));
  RenderView towardSun;  // from -z: sees the lit face
  RenderFrom(towardSun);
  Rgb lit = Pixel(kWidth / 2, kHeight / 2);
  RenderView behind;
  behind.position = {0, 0, 20};
  behind.rotation = Quaternion::Euler(0, 180, 0);
  RenderFrom(behind);
  Rgb shaded = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(lit.r, 1.0f, 0.02f);
  EXPECT_NEAR(shaded.r, 0.2f, 0.02f);
}

TEST_F(PictureTest, ASunShadowDarkensTheGroundUnderABoxOnly) {
  SceneObject* environment = SceneObject::Create("environment");
  auto& settings = environment->AddComponent<RenderEnvironment>()->settings;
  settings.sunRotation = {90, 0, 0};  // straight down, so the shadow lies right under the box
  settings.sunColor = Color::White;
  settings.sunIntensity = 0.8f;
  settings.ambientIntensity = 0.3f;
  settings.skyTopColor = settings.groundColor = Color::White;
  AddGround(NewMaterial({0.8f, 0.8f, 0.8f, 1.0f}, false));
  SceneObject* box = AddBox({0, 1.5f, 10}, {1, 1, 1}, NewMaterial(Color::Red, false));
  RenderView view;
  view.position = {0, 4, 0};
  view.rotation = Quaternion::LookRotation(Vector3{0, 0, 10} - view.position);
  int underX, underY, asideX, asideY;
  Project(view, {0, 0, 10}, underX, underY);
  Project(view, {2, 0, 10}, asideX, asideY);

  RenderFrom(view);
  Rgb under = Pixel(underX, underY), aside = Pixel(asideX, asideY);
  // Lit ground is ambient plus sun (0.8 * (0.3 + 0.8)); the shadow leaves the ambient alone.
  EXPECT_GT(aside.g, 0.8f);
  EXPECT_LT(under.g, aside.g - 0.4f);
  EXPECT_NEAR(under.g, 0.8f * 0.3f, 0.06f);

  // The same ground is lit once the box is gone from there.
  box->GetTransform()->SetPosition({30, 1.5f, 60});
  RenderFrom(view);
  EXPECT_NEAR(Pixel(underX, underY).g, aside.g, 0.03f);
}

TEST_F(PictureTest, AShapeOutOfViewStillCastsItsShadowIntoIt) {
  SceneObject* environment = SceneObject::Create("environment");
  auto& settings = environment->AddComponent<RenderEnvironment>()->settings;
  settings.sunRotation = {45, 90, 0};  // down and toward +x at 45 degrees
  settings.sunColor = Color::White;
  settings.skyTopColor = settings.groundColor = Color::White;
  AddGround(NewMaterial({0.8f, 0.8f, 0.8f, 1.0f}, false));
  // 38 degrees left of a view 18 degrees wide each way; its shadow falls 6 to the right of it.
  AddBox({-8, 6, 10}, {1, 1, 1}, NewMaterial(Color::Red, false));
  RenderView view;
  view.position = {0, 4, 0};
  view.rotation = Quaternion::LookRotation(Vector3{0, 0, 10} - view.position);
  int shadowX, shadowY, litX, litY;
  Project(view, {-2, 0, 10}, shadowX, shadowY);
  Project(view, {2, 0, 10}, litX, litY);
  FrameStats stats = renderer->Render(view);
  renderer->ReadPixels(pixels);
  EXPECT_EQ(stats.culled, 1) << "the box itself is out of view";
  EXPECT_EQ(stats.shadowDrawCalls, 1);
  EXPECT_LT(Pixel(shadowX, shadowY).g, Pixel(litX, litY).g - 0.3f);
}

TEST_F(PictureTest, TransparentShapesBlendOverWhatLiesBehindWhicheverOrderTheyAreWalkedIn) {
  const Color red{0.9f, 0.1f, 0.1f, 1.0f};
  const Color blue{0.1f, 0.1f, 0.9f, 0.5f};
  for (bool glassFirst : {true, false}) {
    SCOPED_TRACE(glassFirst ? "glass walked first" : "glass walked last");
    Material* glass = NewMaterial(blue, true);
    glass->transparent = true;
    SceneObject* front = glassFirst ? AddBox({0, 0, 5}, {2, 2, 0.1f}, glass) : nullptr;
    SceneObject* back = AddBox({0, 0, 10}, {8, 8, 1}, NewMaterial(red, true));
    if (!glassFirst) front = AddBox({0, 0, 5}, {2, 2, 0.1f}, glass);
    RenderFrom(RenderView{});
    // Half the glass over the red: 0.5 * 0.1 + 0.5 * 0.9 and so on.
    const Color blended{0.5f, 0.1f, 0.5f, 1.0f};
    EXPECT_LT(Difference(Pixel(kWidth / 2, kHeight / 2), blended), 0.05f);
    // Beside the glass the red shows as it is.
    EXPECT_LT(Difference(Pixel(kWidth / 2, kHeight / 2 + kHeight / 5), red), 0.05f);
    DestroyImmediate(front);
    DestroyImmediate(back);
  }
}

TEST_F(PictureTest, FromInsideAClosedShapeItsBackFacesAreNotDrawnButAPlaneShowsBothSides) {
  const Color red{0.9f, 0.1f, 0.1f, 1.0f};
  SetEnvironment(Color::White, Color::White);
  SceneObject* shell = AddBox({0, 0, 0}, {10, 10, 10}, NewMaterial(red, true));
  RenderFrom(RenderView{});
  EXPECT_LT(Difference(Pixel(kWidth / 2, kHeight / 2), Color::White), 0.03f) << "the sky shows through";
  DestroyImmediate(shell);

  // A plane seen from below: open shapes keep both faces.
  meshes.push_back(std::make_unique<Mesh>());
  meshes.back()->shape = MeshShape::Plane;
  meshes.back()->size = {20, 1, 20};
  SceneObject* roof = SceneObject::Create("roof");
  roof->GetTransform()->SetPosition({0, 2, 5});
  Renderer* look = roof->AddComponent<Renderer>();
  look->materials = {Ref<Material>(NewMaterial(red, true))};
  look->mesh = Ref<Mesh>(meshes.back().get());
  RenderView up;
  up.rotation = Quaternion::Euler(-60, 0, 0);
  RenderFrom(up);
  EXPECT_LT(Difference(Pixel(kWidth / 2, kHeight / 2), red), 0.03f);
}

}  // namespace
}  // namespace Engine
