#pragma once
// Moving a rectangle so that its pivot lands on a screen point, whatever its anchors.

#include "platform/math/vector2.h"
#include "platform/ui/rect_transform.h"

namespace Tellwick::Kit::Ui {

void PlaceAtScreenPoint(Engine::RectTransform& rect, Engine::Vector2 screen);

}  // namespace Tellwick::Kit::Ui
