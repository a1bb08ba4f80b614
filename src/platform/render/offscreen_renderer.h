#pragma once
// Pictures of the current scenes without a display: an OpenGL 3.3 core context on an EGL device
// (no window, no X server), a framebuffer of a fixed size, and PNG output.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_environment.h"
#include "platform/render/render_view.h"
#include "platform/render/scene_draw_list.h"

namespace Engine {

struct FogSettings;

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int culled = 0;
};

class OffscreenRenderer {
 public:
  // Null, with the reason in error, when no EGL device or no OpenGL 3.3 core context is available.
  static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string& error);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }

  // Draws what the current runtime's scenes hold from the view (its aspect is set to the
  // framebuffer's). Sky, sun and ambient come from the scene's render environment, fog from the
  // current render pipeline's first renderer feature when that is an active fog feature.
  FrameStats Render(RenderView view);
  // The last picture as RGBA8, the top row first.
  void ReadPixels(std::vector<std::uint8_t>& rgba) const;
  // False, with the reason in error, when the file cannot be written.
  bool WritePng(const std::string& path, std::string& error) const;

 private:
  struct Gpu;
  OffscreenRenderer(int width, int height, std::unique_ptr<Gpu> gpu);

  int _width;
  int _height;
  std::unique_ptr<Gpu> _gpu;
  SceneDrawList _draws;
};

// The fog the current render pipeline asks for: its first renderer data's feature at index 0 when
// that is an active fog feature; null otherwise.
const FogSettings* ActiveFog();
// The scene's render environment, or the defaults when it has none.
EnvironmentSettings ActiveEnvironment();

}  // namespace Engine
