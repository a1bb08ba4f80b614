#pragma once
// Which renderers the main camera sees, decided once a frame after the cameras moved, with or
// without a picture (it makes no GL call), so game code that asks a renderer whether it is visible
// gets the same answer headless and on screen. One per runtime.

#include <memory>

#include "platform/core/runtime.h"
#include "platform/render/render_view.h"
#include "platform/render/scene_draw_list.h"

namespace Engine {

class VisibilitySystem final : public RuntimeService {
 public:
  VisibilitySystem();
  ~VisibilitySystem() override;

  // Of the current runtime, created on first use.
  static VisibilitySystem& Get();

  // Width over height of the pictures the main camera takes (the window's or the screenshot's).
  void SetAspect(float aspect);
  // Marks every renderer in the scenes visible or not; without a main camera none is visible.
  void Update();
  // The view of the last update; false when there was no main camera.
  bool LastView(RenderView& view) const;

 private:
  class FrameSystem;
  SceneDrawList _draws;
  RenderView _view;
  bool _hasView = false;
  float _aspect = 9.0f / 16.0f;
  std::unique_ptr<FrameSystem> _frameSystem;
};

}  // namespace Engine
