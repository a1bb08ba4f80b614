/*
 * Decides visibility through one process-wide test supplied by SetVisibilityTest; while none is
 * set, IsVisible answers false for every renderer.
 */
#include "platform/rendering/renderer.h"

#include "platform/core/scene_object.h"

namespace Engine {
namespace {

Renderer::VisibilityTest g_visibilityTest = nullptr;

}  // namespace

bool Renderer::IsVisible() const {
  return g_visibilityTest != nullptr && IsAlive() && GetSceneObject()->IsActiveInHierarchy() &&
         g_visibilityTest(*this);
}

void Renderer::SetVisibilityTest(VisibilityTest test) { g_visibilityTest = test; }

}  // namespace Engine
