#include "platform/render/visibility_system.h"

#include "platform/camera/camera_system.h"
#include "platform/rendering/renderer.h"

namespace Engine {

class VisibilitySystem::FrameSystem final : public EngineSystem {
 public:
  explicit FrameSystem(VisibilitySystem& owner) : _owner(owner) {}
  // Right after the cameras, so this frame's pose decides.
  int Order() const override { return CameraSystem::kOrder + 1; }
  void OnRender() override { _owner.Update(); }

 private:
  VisibilitySystem& _owner;
};

VisibilitySystem::VisibilitySystem() : _frameSystem(std::make_unique<FrameSystem>(*this)) {
  Runtime::Current().AddSystem(_frameSystem.get());
}

VisibilitySystem::~VisibilitySystem() {
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->RemoveSystem(_frameSystem.get());
}

VisibilitySystem& VisibilitySystem::Get() { return Runtime::Current().Service<VisibilitySystem>(); }

void VisibilitySystem::SetAspect(float aspect) {
  if (aspect > 0.0f) _aspect = aspect;
}

bool VisibilitySystem::LastView(RenderView& view) const {
  if (_hasView) view = _view;
  return _hasView;
}

void VisibilitySystem::Update() {
  _view = RenderView{};
  _hasView = FindMainView(_view);
  _view.aspect = _aspect;
  if (!_hasView) {
    // Nothing is seen without an eye: an empty frustum culls every shape.
    Frustum none;
    for (Plane& plane : none.planes) plane = {Vector3::Up, -1e30f};
    _draws.Gather(none, GatherDetail::VisibilityOnly);
  } else {
    _draws.Gather(Frustum::FromViewProjection(_view.ViewProjectionMatrix()), GatherDetail::VisibilityOnly);
  }
  for (const RendererVisibility& entry : _draws.Visibility()) entry.renderer->SetVisible(entry.visible);
}

}  // namespace Engine
