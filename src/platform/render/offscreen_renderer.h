#pragma once
// Pictures of the current scenes without a display: an OpenGL 3.3 core context on an EGL device
// (no window, no X server), a framebuffer of a fixed size, and PNG output. Each picture is the scene
// with the canvases drawn over it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/scene_renderer.h"
#include "platform/render/ui_renderer.h"

namespace Engine {

class OffscreenRenderer {
 public:
  // Null, with the reason in error, when no EGL device or no OpenGL 3.3 core context is available.
  static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string& error);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }

  FrameStats Render(RenderView view);
  // Draws the canvases again over the last picture, without the scene and without waiting for the
  // GPU: the UI pass alone, for measuring it.
  const UiFrameStats& RenderUi();
  // Returns once every command sent so far has been carried out.
  void WaitForGpu() const;
  const SceneDrawList& DrawList() const;
  // What the UI pass of the last picture drew (nothing without a UI system in the runtime).
  const UiFrameStats& UiStats() const;
  // The last picture as RGBA8, the top row first.
  void ReadPixels(std::vector<std::uint8_t>& rgba) const;
  // False, with the reason in error, when the file cannot be written.
  bool WritePng(const std::string& path, std::string& error) const;

 private:
  struct Context;
  OffscreenRenderer(int width, int height, std::unique_ptr<Context> context);

  int _width;
  int _height;
  std::unique_ptr<Context> _context;
};

}  // namespace Engine
