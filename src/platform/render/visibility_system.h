#pragma once
// Which renderers the main camera sees, with or without a picture (it makes no GL call), so game
// code that asks a renderer whether it is visible gets the same answer headless and on screen. The
// view is the main camera's as the cameras left it this frame; each answer culls only the asked
// renderer's shapes, so frames in which nobody asks cost nothing. One per runtime.

#include <memory>

#include "platform/core/ref.h"
#include "platform/core/runtime.h"
#include "platform/render/frustum.h"
#include "platform/render/render_view.h"
#include "platform/render/scene_draw_list.h"

namespace Engine {

class Camera;
class Renderer;

class VisibilitySystem final : public RuntimeService {
 public:
  VisibilitySystem();
  ~VisibilitySystem() override;

  // Of the current runtime, created on first use.
  static VisibilitySystem& Get();
  static VisibilitySystem* Find();

  // Width over height of the pictures the main camera takes (the window's or the screenshot's).
  void SetAspect(float aspect);
  // False without a main camera, when nothing is visible.
  bool Sees(const Renderer& renderer);
  // The view answers come from this frame; false when there is no main camera.
  bool CurrentView(RenderView& view);

 private:
  class FrameSystem;
  void Refresh();

  SceneDrawList _draws;
  RenderView _view;
  Frustum _frustum;
  Ref<Camera> _camera;
  bool _hasView = false;
  bool _stale = true;
  float _aspect = 9.0f / 16.0f;
  std::unique_ptr<FrameSystem> _frameSystem;
};

}  // namespace Engine
