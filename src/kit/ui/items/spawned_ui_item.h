#pragma once
// What both spawners do to take an item from the pools and put it under their own object.

#include <string_view>

#include "kit/ui/ui_element.h"
#include "platform/core/scene_object.h"

namespace Tellwick::Kit::Ui {

// From the template's pool when there is a template, else from the pool of the address; the item
// is left inactive, parented under parent and initialized. Null, with a warning, when neither
// gives an object with a UiElement.
Ui::UiElement* TakeSpawnedItem(const Engine::SceneObject* templateObject, std::string_view address,
                               Engine::SceneObject& parent);

}  // namespace Tellwick::Kit::Ui
