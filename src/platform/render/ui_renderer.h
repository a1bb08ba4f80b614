#pragma once
// The UI pass: every canvas's graphics drawn over the picture already in the target, in draw order,
// one draw call per batch (see ui_batcher.h), masks as scissor rectangles, straight alpha blending,
// no depth. Canvases cover the UI screen's size, which is stretched onto the target. It owns GPU
// copies of the atlases it has drawn from, so it is created and destroyed with its context current.

#include <memory>
#include <string>

#include "platform/math/vector2.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_batcher.h"

namespace Engine {

class UiSystem;

struct UiFrameStats {
  int drawCalls = 0;
  int quads = 0;
  // Atlas pages sent to the GPU this frame (new ones and ones whose pixels changed).
  int uploads = 0;
};

class UiRenderer {
 public:
  // Null, with the reason in error, when the current context cannot build the pass's shader.
  static std::unique_ptr<UiRenderer> Create(std::string& error);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Batches the canvases of system and draws them; screen is the size the canvases are laid out for.
  UiFrameStats Render(UiSystem& system, const RenderTarget& target, Vector2 screen);
  // Draws batches already built.
  UiFrameStats Render(const UiBatcher& batches, const RenderTarget& target, Vector2 screen);
  const UiBatcher& Batches() const { return _batcher; }

 private:
  struct Gpu;
  explicit UiRenderer(std::unique_ptr<Gpu> gpu);

  std::unique_ptr<Gpu> _gpu;
  UiBatcher _batcher;
};

}  // namespace Engine
