// Pictures of scenes loaded from files whose renderers name ".glb" meshes: a textured quad shows its
// texture's colours where they belong, times the base and vertex colours; a renderer whose mesh file
// is missing leaves its object undrawn while the rest of the scene is drawn.

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/assets/scene_file.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log_sinks.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_environment.h"
#include "platform/rendering/renderer.h"
#include "support/glb_builder.h"
#include "support/temp_dir.h"

namespace Engine {
namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 160;

struct Rgb {
  float r, g, b;
};

float Difference(Rgb a, Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// A 2 x 2 quad facing +z in the file, its texture's top left at its top left; every corner coloured.
std::string Quad(Color vertexColor) {
  using GalewayTesting::GlbBuilder;
  GlbBuilder glb;
  int positions = glb.Floats({-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0}, "VEC3");
  int uvs = glb.Floats({0, 0, 1, 0, 1, 1, 0, 1}, "VEC2");
  std::vector<float> colors;
  for (int i = 0; i < 4; ++i) colors.insert(colors.end(), {vertexColor.r, vertexColor.g, vertexColor.b, 1});
  int rgba = glb.Floats(colors, "VEC4");
  int indices = glb.Indices16({0, 2, 1, 0, 3, 2});
  glb.Scene({glb.Node(glb.Mesh(
      {GlbBuilder::Primitive({{"POSITION", positions}, {"TEXCOORD_0", uvs}, {"COLOR_0", rgba}}, indices)}))});
  return glb.Bytes();
}

// Red, green on the top row; blue, white below.
std::string CheckerPng() {
  const std::uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  std::string out;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  EXPECT_TRUE(stbi_write_png_to_func(append, &out, 2, 2, 3, pixels, 6));
  return out;
}

class ImportedMeshPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    renderer = OffscreenRenderer::Create(kWidth, kHeight, error);
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here, picture tests skipped: " << error;
  }

  void Write(const std::string& address, const std::string& bytes) {
    std::filesystem::path full = tmp.Root() / address;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
  }

  Rgb Pixel(int x, int y) const {
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  // The pixel a point straight ahead of the default view lands on.
  Rgb PixelAt(float x, float y, float depth) const {
    const float f = 1.0f / std::tan(30.0f * Math::DegToRad);
    const float aspect = static_cast<float>(kWidth) / kHeight;
    int column = static_cast<int>((x * f / aspect / depth * 0.5f + 0.5f) * kWidth);
    int row = static_cast<int>((0.5f - y * f / depth * 0.5f) * kHeight);
    return Pixel(column, row);
  }

  GalewayTesting::TempDir tmp{"glb_picture"};
  Runtime runtime;
  AssetStore store{tmp.Root().string()};
  CaptureLogSink log;
  std::unique_ptr<OffscreenRenderer> renderer;
  std::vector<std::uint8_t> pixels;
};

TEST_F(ImportedMeshPictureTest, TexturedQuadsShowTheirColoursAndAMissingMeshLeavesItsObjectUndrawn) {
  Write("meshes/quad.glb", Quad({1, 1, 1, 1}));
  Write("meshes/tinted_quad.glb", Quad({1, 0.5f, 1, 1}));
  Write("textures/checker.png", CheckerPng());
  Write(
      "materials/painted.json",
      R"({"type": "Engine.Material", "fields": {"unlit": true, "texture": {"asset": "textures/checker.png"}}})");
  Write("materials/tinted.json", R"({"type": "Engine.Material", "fields": {"unlit": true,
        "color": [0.5, 0.5, 0.5, 1], "useVertexColors": true, "texture": {"asset": "textures/checker.png"}}})");
  Write("materials/red.json",
        R"({"type": "Engine.Material", "fields": {"unlit": true, "color": [1, 0, 0, 1]}})");
  // Both quads turned to face the view, which looks along +z; the missing mesh's object in between.
  Write("scenes/quads.json", R"({"objects": [
    {"name": "Painted", "position": [-1.6, 0, 10], "rotation": [0, 180, 0], "components": [
      {"type": "Engine.Renderer", "fields": {"mesh": {"asset": "meshes/quad.glb"},
                                             "materials": [{"asset": "materials/painted.json"}]}}]},
    {"name": "Tinted", "position": [1.6, 0, 10], "rotation": [0, 180, 0], "components": [
      {"type": "Engine.Renderer", "fields": {"mesh": {"asset": "meshes/tinted_quad.glb"},
                                             "materials": [{"asset": "materials/tinted.json"}]}}]},
    {"name": "Lost", "position": [0, 2.5, 10], "components": [
      {"type": "Engine.Renderer", "fields": {"mesh": {"asset": "meshes/missing.glb"},
                                             "materials": [{"asset": "materials/red.json"}]}}]}
  ]})");

  Scene* scene = runtime.CreateScene("Quads", "scenes/quads.json");
  std::vector<LoadError> errors;
  ASSERT_TRUE(BuildSceneFromFile("scenes/quads.json", *scene, errors));
  bool named = false;
  for (const LoadError& e : errors) named |= e.ToString().find("meshes/missing.glb") != std::string::npos;
  EXPECT_TRUE(named) << "the scene's errors name the missing mesh file";
  runtime.RunFrame(1.0f / 60.0f);

  FrameStats stats = renderer->Render(RenderView{});
  renderer->ReadPixels(pixels);
  EXPECT_EQ(2, stats.drawCalls);

  struct Quadrant {
    const char* name;
    float x, y;
    Color painted;
    Color tinted;  // times the grey base and the (1, 0.5, 1) corners
  };
  const Quadrant quadrants[] = {{"top left", -0.5f, 0.5f, {1, 0, 0}, {0.5f, 0, 0}},
                                {"top right", 0.5f, 0.5f, {0, 1, 0}, {0, 0.25f, 0}},
                                {"bottom left", -0.5f, -0.5f, {0, 0, 1}, {0, 0, 0.5f}},
                                {"bottom right", 0.5f, -0.5f, {1, 1, 1}, {0.5f, 0.25f, 0.5f}}};
  // Filtering blends in a little of the neighbouring texels; any other quadrant's colour is 1 or more away.
  for (const Quadrant& q : quadrants) {
    SCOPED_TRACE(q.name);
    EXPECT_LT(Difference(PixelAt(-1.6f + q.x, q.y, 10), q.painted), 0.2f);
    EXPECT_LT(Difference(PixelAt(1.6f + q.x, q.y, 10), q.tinted), 0.1f);
  }
  int red = 0;
  for (int y = 0; y < kHeight / 3; ++y)
    for (int x = 0; x < kWidth; ++x) red += Difference(Pixel(x, y), Color::Red) < 0.2f;
  EXPECT_EQ(0, red) << "nothing drawn above the quads, where the object without its mesh stands";
}

TEST_F(ImportedMeshPictureTest, TheSunLightsTheSideAQuadFacesByItsWinding) {
  using GalewayTesting::GlbBuilder;
  // Wound to face +x in the file, without normals: in the engine it faces -x, toward the view.
  GlbBuilder glb;
  int positions = glb.Floats({0, -1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1}, "VEC3");
  int indices = glb.Indices16({0, 1, 2, 0, 2, 3});
  glb.Scene({glb.Node(glb.Mesh({GlbBuilder::Primitive({{"POSITION", positions}}, indices)}))});
  Write("meshes/side.glb", glb.Bytes());
  Mesh* mesh = store.Load<Mesh>("meshes/side.glb");
  ASSERT_NE(nullptr, mesh);
  Material white;
  SceneObject* object = SceneObject::Create("side");
  object->GetTransform()->SetPosition({5, 0, 0});
  Renderer* look = object->AddComponent<Renderer>();
  look->mesh = Ref<Mesh>(mesh);
  look->materials = {Ref<Material>(&white)};
  auto* environment = SceneObject::Create("environment")->AddComponent<RenderEnvironment>();
  RenderView view;
  view.rotation = Quaternion::Euler(0, 90, 0);  // looking along +x

  auto brightness = [&](float sunYaw) {
    environment->settings.sunRotation = {0, sunYaw, 0};
    renderer->Render(view);
    renderer->ReadPixels(pixels);
    Rgb p = Pixel(kWidth / 2, kHeight / 2);
    return p.r + p.g + p.b;
  };
  const float sunAlongView = brightness(90);  // shining along +x, onto the quad's face
  const float sunFromBehind = brightness(-90);
  EXPECT_GT(sunAlongView, sunFromBehind + 0.6f) << "lit by the sun, not by ambient alone";
}

}  // namespace
}  // namespace Engine
