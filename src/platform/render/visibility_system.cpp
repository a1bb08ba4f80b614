/*
 * Answers visibility questions from a cached camera view and frustum. A per-frame system only
 * marks the cache stale, and the first question afterwards rebuilds it through Refresh, so later
 * ones in that frame reuse it. Renderers reach it through a plain function that looks up the
 * current runtime's service.
 */
#include "platform/render/visibility_system.h"

#include "platform/camera/camera.h"
#include "platform/camera/camera_system.h"
#include "platform/core/transform.h"
#include "platform/rendering/renderer.h"

namespace Engine {
namespace {

// Uses Find rather than Get, so asking creates no service; without a runtime or a service the
// answer is false.
bool SeenByCurrentRuntime(const Renderer& renderer) {
  VisibilitySystem* system = VisibilitySystem::Find();
  return system != nullptr && system->Sees(renderer);
}

}  // namespace

// Right after the cameras moved, the frame's view is new; it is worked out when first asked.
class VisibilitySystem::FrameSystem final : public EngineSystem {
 public:
  explicit FrameSystem(VisibilitySystem& owner) : _owner(owner) {}
  int Order() const override { return CameraSystem::kOrder + 1; }
  void OnRender() override { _owner._stale = true; }

 private:
  VisibilitySystem& _owner;
};

VisibilitySystem::VisibilitySystem() : _frameSystem(std::make_unique<FrameSystem>(*this)) {
  Runtime::Current().AddSystem(_frameSystem.get());
  Renderer::SetVisibilityTest(SeenByCurrentRuntime);
}

VisibilitySystem::~VisibilitySystem() {
  // The frame system is unregistered before its unique_ptr frees it, or the runtime would keep a
  // dangling pointer.
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->RemoveSystem(_frameSystem.get());
}

VisibilitySystem& VisibilitySystem::Get() { return Runtime::Current().Service<VisibilitySystem>(); }

VisibilitySystem* VisibilitySystem::Find() {
  Runtime* runtime = Runtime::TryCurrent();
  return runtime != nullptr ? runtime->FindService<VisibilitySystem>() : nullptr;
}

void VisibilitySystem::SetAspect(float aspect) {
  // Zero and negative values are ignored, leaving the last usable aspect.
  if (aspect > 0.0f && aspect != _aspect) {
    _aspect = aspect;
    _stale = true;
  }
}

void VisibilitySystem::Refresh() {
  if (!_stale) return;
  _stale = false;
  _view = RenderView{};
  // The main camera of the last frame is looked for again only when it stopped being one.
  Camera* camera = _camera.Get();
  if (camera != nullptr && camera->IsActiveAndEnabled() && camera->isMain) {
    const Transform* transform = camera->GetTransform();
    _view.position = transform->GetPosition();
    _view.rotation = transform->GetRotation();
    _view.fieldOfView = camera->fieldOfView;
    _view.nearPlane = camera->nearClipPlane;
    _view.farPlane = camera->farClipPlane;
    _hasView = true;
  } else {
    _hasView = FindMainView(_view, nullptr, &camera);
    _camera = camera;
  }
  // Set after both branches, since the view was reset above and the cached-camera branch fills in
  // no aspect.
  _view.aspect = _aspect;
  // Without a view the frustum keeps its old planes, so Sees checks _hasView first.
  if (_hasView) _frustum = Frustum::FromViewProjection(_view.ViewProjectionMatrix());
}

bool VisibilitySystem::Sees(const Renderer& renderer) {
  Refresh();
  return _hasView && _draws.Sees(renderer, _frustum);
}

bool VisibilitySystem::CurrentView(RenderView& view) {
  Refresh();
  // On false the caller's view is left untouched.
  if (_hasView) view = _view;
  return _hasView;
}

}  // namespace Engine
