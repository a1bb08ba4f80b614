// A few small known scenes rendered offscreen and compared with committed pictures, loosely enough
// to pass across Mesa versions (their rasterizers differ by a level here and there along edges) and
// tightly enough to catch a wrong light, shadow, fog, sky, sort or blend. After a change to the
// picture on purpose, scripts/update-golden-pictures rewrites them.

#include "support/golden_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics_scene/collider.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/png_file.h"
#include "platform/render/render_environment.h"
#include "platform/rendering/render_pipeline.h"
#include "platform/rendering/renderer.h"
#include "platform/terrain_scene/terrain.h"

namespace Engine {
namespace {

// Builds small outdoor scenes in code, renders one still view of each and compares it with a
// committed PNG. A test sets sky, fog and pipeline through UseTheme, adds ground and props, and
// calls ExpectMatches last, since that is where the scene is drawn. No frame is run in between, so
// the picture shows the scene just as it was built. The fixture owns the materials and pipeline
// parts that scene objects and graphics settings refer to.
constexpr int kGoldenWidth = 90;
// 90 x 160 is 14400 pixels, so the 1 % limit lets 144 of them differ; a new size needs new
// committed pictures.
constexpr int kGoldenHeight = 160;
// A pixel differs when a channel is off by more than 24 levels; a picture matches when at most 1 %
// of its pixels differ and the mean difference stays below 2 levels.
constexpr GalewayTesting::PictureTolerance kTolerance{24, 0.01, 2.0};

std::string GoldenPath(const std::string& name) {
  return std::string(GALEWAY_SOURCE_DIR) + "/tests/platform/render/golden/" + name + ".png";
}

class GoldenPictureTest : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, so the helpers can use renderer without a null
  // check.
  void SetUp() override {
    std::string error;
    renderer = OffscreenRenderer::Create(kGoldenWidth, kGoldenHeight, error);
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here, golden pictures skipped: " << error;
  }

  Material* NewMaterial(Color color, bool transparent = false) {
    // Each material has its own heap allocation, so pointers handed out earlier stay valid when
    // the vector grows.
    materials.push_back(std::make_unique<Material>());
    materials.back()->color = color;
    materials.back()->transparent = transparent;
    return materials.back().get();
  }

  void AddBox(Vector3 position, Vector3 size, Material* look, float yaw = 0.0f) {
    SceneObject* object = SceneObject::Create("box");
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    object->AddComponent<BoxCollider>()->size = size;
    // With no mesh set, the renderer draws the shape of the collider beside it, so the collider's
    // size is the size seen.
    object->AddComponent<Renderer>()->materials = {Ref<Material>(look)};
  }

  void AddBall(Vector3 position, float radius, Material* look) {
    SceneObject* object = SceneObject::Create("ball");
    object->GetTransform()->SetPosition(position);
    object->AddComponent<SphereCollider>()->radius = radius;
    object->AddComponent<Renderer>()->materials = {Ref<Material>(look)};
  }

  // A slope falling along +z with a bump, as a course does.
  void AddSlope(Material* look) {
    SceneObject* object = SceneObject::Create("ground");
    object->GetTransform()->SetPosition({-60, -40, -10});
    Terrain* terrain = object->AddComponent<Terrain>();
    terrain->SetHeightmapResolution(33);
    terrain->SetSize({120, 40, 200});
    // One height per grid point, row after row along z; the side must equal the resolution set
    // above.
    std::vector<float> heights(33 * 33);
    // Heights fall from 1.0 in row 0 to 0.2 in row 32, and points where x + z divides by 7 rise by
    // 0.004: x = 3, z = 4 gives 1 - 0.1 + 0.004 = 0.904.
    for (int z = 0; z < 33; ++z)
      for (int x = 0; x < 33; ++x)
        heights[z * 33 + x] = 1.0f - 0.8f * z / 32.0f + ((x + z) % 7 == 0 ? 0.004f : 0.0f);
    terrain->SetHeights(heights);
    object->AddComponent<Renderer>()->materials = {Ref<Material>(look)};
  }

  void UseTheme(Color top, Color horizon, Color fogColor) {
    SceneObject* object = SceneObject::Create("environment");
    auto& settings = object->AddComponent<RenderEnvironment>()->settings;
    settings.skyTopColor = top;
    settings.skyHorizonColor = horizon;
    // The scene's fog colour wins over the feature's own, so only the distances are set on the
    // feature below.
    settings.fogColor = fogColor;
    fog = std::make_unique<FogRendererFeature>();
    fog->settings.startDistance = 20.0f;
    fog->settings.endDistance = 160.0f;
    data = std::make_unique<RendererData>();
    data->rendererFeatures = {Ref<RendererFeature>(fog.get())};
    pipeline = std::make_unique<ForwardRenderPipelineAsset>();
    pipeline->rendererDataList = {Ref<RendererData>(data.get())};
    GraphicsSettings::SetCurrentRenderPipeline(pipeline.get());
  }

  // A view from behind and above, as the running camera has it.
  static RenderView Chase() {
    RenderView view;
    view.position = {0, 6, -8};
    // The direction is (0, -8, 22), about 20 degrees below level.
    view.rotation = Quaternion::LookRotation(Vector3{0, -2, 14} - view.position);
    return view;
  }

  void ExpectMatches(const std::string& name, const RenderView& view) {
    renderer->Render(view);
    GalewayTesting::ExpectMatchesGoldenPicture(*renderer, name, GoldenPath(name), kGoldenWidth, kGoldenHeight,
                                               kTolerance);
  }

  // Declared first, so it exists before any scene object is created and is destroyed after the
  // members below.
  Runtime runtime;
  std::unique_ptr<OffscreenRenderer> renderer;
  std::vector<std::unique_ptr<Material>> materials;
  std::unique_ptr<FogRendererFeature> fog;
  std::unique_ptr<RendererData> data;
  std::unique_ptr<ForwardRenderPipelineAsset> pipeline;
};

TEST_F(GoldenPictureTest, AMeadowCourseWithPropsShadowsFogAndGlass) {
  // Fog and horizon share one colour, so distant ground fades into the sky without a visible edge.
  UseTheme({0.353f, 0.722f, 0.941f, 1}, {0.867f, 0.953f, 1.0f, 1}, {0.867f, 0.953f, 1.0f, 1});
  AddSlope(NewMaterial({0.482f, 0.788f, 0.314f, 1}));
  Material* rock = NewMaterial({0.42f, 0.38f, 0.48f, 1});
  Material* pine = NewMaterial({0.18f, 0.49f, 0.31f, 1});
  // Pines alternate sides and drop 1.6 for every 8 forward to follow the slope, from (-7, -1, 6)
  // to (7, -9, 46).
  for (int i = 0; i < 6; ++i)
    AddBox({i % 2 ? 7.0f : -7.0f, -1.0f - 1.6f * i, 6.0f + 8.0f * i}, {1.2f, 5, 1.2f}, pine);
  AddBall({2.5f, -2.2f, 10}, 1.2f, rock);
  AddBox({-1.5f, -0.6f, 4}, {1, 1.8f, 0.6f}, NewMaterial({0.94f, 0.48f, 0.13f, 1}), 20.0f);
  // Alpha 0.45 keeps 55 % of what lies behind; the rock and the orange box stand nearer the camera
  // and must cover the pane.
  AddBox({0, -1.0f, 14}, {6, 2.5f, 0.2f}, NewMaterial({0.66f, 0.85f, 0.94f, 0.45f}, true));
  ExpectMatches("meadow_course", Chase());
}

TEST_F(GoldenPictureTest, ADuneCourseSeenFromTheAirCamerasHeight) {
  UseTheme({0.961f, 0.725f, 0.443f, 1}, {1.0f, 0.914f, 0.780f, 1}, {1.0f, 0.914f, 0.780f, 1});
  AddSlope(NewMaterial({0.91f, 0.75f, 0.49f, 1}));
  Material* cactus = NewMaterial({0.36f, 0.62f, 0.30f, 1});
  for (int i = 0; i < 5; ++i)
    AddBox({i % 2 ? 5.0f : -6.0f, -2.0f - 2.4f * i, 10.0f + 12.0f * i}, {1, 4, 1}, cactus);
  AddBox({0, -3.0f, 12}, {8, 1, 4}, NewMaterial({0.79f, 0.55f, 0.35f, 1}), -8.0f);
  RenderView air;
  air.position = {0, 12, -10};
  air.rotation = Quaternion::LookRotation(Vector3{0, -6, 20} - air.position);
  air.fieldOfView = 66.0f;
  ExpectMatches("dune_course", air);
}

}  // namespace
}  // namespace Engine
