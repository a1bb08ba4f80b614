/*
 * Keeps enabled canvases listed in UiSystem and answers questions about nesting by climbing the
 * transforms. Parents are looked up anew on each call, so moving or disabling a canvas shows in
 * the next answer.
 */
#include "platform/ui/canvas.h"

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/ui_system.h"

namespace Engine {

void Canvas::OnEnabled() {
  Behaviour::OnEnabled();
  UiSystem::Get().Add(*this);
}

void Canvas::OnDisabled() {
  Behaviour::OnDisabled();
  // Find can give null, and then there is no list to leave.
  if (UiSystem* system = UiSystem::Find()) system->Remove(*this);
}

Canvas* Canvas::ParentCanvas() const {
  for (Transform* t = GetTransform()->GetParent(); t != nullptr; t = t->GetParent()) {
    // A disabled canvas is passed over, so what lies below it belongs to the next enabled one
    // above.
    if (auto* canvas = t->GetSceneObject()->GetComponent<Canvas>(); canvas != nullptr && canvas->IsEnabled())
      return canvas;
  }
  return nullptr;
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  while (Canvas* parent = root->ParentCanvas()) root = parent;
  return root;
}

std::int32_t Canvas::EffectiveSortOrder() const {
  // Ends at the root at the latest, so the parent followed here is never null.
  const Canvas* canvas = this;
  while (!canvas->SortsOnItsOwn()) canvas = canvas->ParentCanvas();
  return canvas->sortOrder;
}

float Canvas::ScaleFactor() const {
  const Canvas* root = this;
  while (const Canvas* parent = root->ParentCanvas()) root = parent;
  const auto* scaler = root->GetSceneObject()->GetComponent<CanvasScaler>();
  return scaler != nullptr ? scaler->ScaleFor(UiScreen::Get().Size()) : 1.0f;
}

}  // namespace Engine
