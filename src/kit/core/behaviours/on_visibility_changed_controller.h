#pragma once
// Reports when a renderer comes into or goes out of view. The engine's culling answers for the main
// camera only, so "visible" means inside the main camera's view, the same headless and on screen.
// The engine raises nothing by itself, so the answer is asked after each frame's updates and an
// event is raised when it differs from the last one reported.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"
#include "platform/rendering/renderer.h"

namespace Tellwick::Kit::Core {

class OnVisibilityChangedController : public Engine::Behaviour {
  ENGINE_OBJECT(OnVisibilityChangedController, "Tellwick.Kit.Core.OnVisibilityChangedController",
                Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<OnVisibilityChangedController>& f) {
    f.Add("r", &OnVisibilityChangedController::r);
  }

  Engine::Event<> onBecameVisible;
  Engine::Event<> onBecameInvisible;
  // Unset: the renderer on this object.
  Engine::Ref<Engine::Renderer> r;

  // The last state reported.
  bool IsVisible() const { return _visible; }

  void OnEnabled() override;
  void OnAfterFrame() override;

 private:
  bool Sees();
  void Report(bool visible);
  bool _visible = false;
};

}  // namespace Tellwick::Kit::Core
