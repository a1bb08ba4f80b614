/*
 * Stores the clamped screen size and density, and raises a version only when a stored value really
 * changes.
 */
#include "platform/ui/ui_screen.h"

#include <algorithm>

namespace Engine {

UiScreen& UiScreen::Get() { return Runtime::Current().Service<UiScreen>(); }

void UiScreen::SetSize(Vector2 size) {
  const Vector2 clamped{std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
  if (Vector2::ExactlyEquals(clamped, _size)) return;
  _size = clamped;
  ++_version;
}

void UiScreen::SetDpi(float dpi) {
  // Zero, negative and NaN all fail this test.
  const float clamped = dpi > 0.0f ? dpi : kReferenceDpi;
  if (clamped == _dpi) return;
  _dpi = clamped;
  ++_version;
}

}  // namespace Engine
