#pragma once
// An offscreen picture of a root canvas covering a small screen, with rectangles placed in screen
// pixels from the bottom-left corner. Skipped, saying why, where no offscreen OpenGL is available.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/ui_texture.h"

namespace Engine {

// RGBA pixels held in memory, the first row at v = 0.
class PixelImage final : public UiTextureSource {
 public:
  PixelImage(int width, int height) : _width(width), _height(height), _pixels(width * height * 4) {}
  void Set(int x, int y, Color c) {
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = Byte(c.a);
    ++_version;
  }
  UiPixelFormat PixelFormat() const override { return UiPixelFormat::Rgba8; }
  int PageCount() const override { return 1; }
  int PageWidth() const override { return _width; }
  int PageHeight() const override { return _height; }
  std::span<const std::uint8_t> PagePixels(int) const override { return _pixels; }
  std::uint64_t PixelVersion() const override { return _version; }

 private:
  static std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); }
  int _width, _height;
  std::vector<std::uint8_t> _pixels;
  std::uint64_t _version = 0;
};

class UiPictureTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 100;

  void SetUp() override {
    std::string error;
    renderer = OffscreenRenderer::Create(kSize, kSize, error);
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here, UI picture tests skipped: " << error;
    UiScreen::Get().SetSize({kSize, kSize});
    auto* object = SceneObject::Create("Canvas");
    canvasRect = object->AddComponent<RectTransform>();
    object->AddComponent<Canvas>();
    object->AddComponent<CanvasScaler>()->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    // A known opaque backdrop, so blending has something plain to blend over.
    Solid("backdrop", {0, 0, kSize, kSize}, Color::Black);
  }

  // A rectangle at rect (bottom-left corner and size in the parent's units) under parent.
  RectTransform* Place(const char* name, Rect rect, RectTransform* parent = nullptr) {
    auto* object = SceneObject::Create(name, (parent != nullptr ? parent : canvasRect)->GetTransform());
    auto* transform = object->AddComponent<RectTransform>();
    transform->SetAnchors({0, 0}, {0, 0});
    transform->SetPivot({0, 0});
    transform->SetAnchoredPosition(rect.Position());
    transform->SetSizeDelta(rect.Size());
    return transform;
  }

  Image* Solid(const char* name, Rect rect, Color color, RectTransform* parent = nullptr) {
    Image* image = Place(name, rect, parent)->GetSceneObject()->AddComponent<Image>();
    image->SetColor(color);
    return image;
  }

  // Runs a frame (so layout is done) and takes the picture.
  void Draw() {
    runtime.RunFrames(1);
    renderer->Render(RenderView{});
    renderer->ReadPixels(pixels);
  }

  // The colour at screen pixel (x, y), counted from the bottom-left like the canvas.
  Color At(int x, int y) const {
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(kSize - 1 - y) * kSize + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
  }
  static float Difference(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
  }
  bool Looks(int x, int y, Color expected, float tolerance = 0.06f) const {
    return Difference(At(x, y), expected) < tolerance;
  }
  // Pixels of row y in [x0, x1) that look like expected.
  int CountInRow(int y, int x0, int x1, Color expected) const {
    int count = 0;
    for (int x = x0; x < x1; ++x) count += Looks(x, y, expected) ? 1 : 0;
    return count;
  }

  Runtime runtime;
  std::unique_ptr<OffscreenRenderer> renderer;
  RectTransform* canvasRect = nullptr;
  std::vector<std::uint8_t> pixels;
};

}  // namespace Engine
