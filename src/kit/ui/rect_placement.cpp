#include "kit/ui/rect_placement.h"

namespace Tellwick::Kit::Ui {

void PlaceAtScreenPoint(Engine::RectTransform& rect, Engine::Vector2 screen) {
  const Engine::Vector2 offset = screen - rect.LocalToScreen({0.0f, 0.0f});
  // anchoredPosition is in the parent's units; the parent's scale turns pixels into them.
  const Engine::RectTransform* parent = rect.ParentRect();
  const Engine::Vector2 scale = parent != nullptr ? parent->WorldScale() : Engine::Vector2{1.0f, 1.0f};
  const Engine::Vector2 local{scale.x != 0.0f ? offset.x / scale.x : 0.0f,
                              scale.y != 0.0f ? offset.y / scale.y : 0.0f};
  rect.SetAnchoredPosition(rect.AnchoredPosition() + local);
}

}  // namespace Tellwick::Kit::Ui
