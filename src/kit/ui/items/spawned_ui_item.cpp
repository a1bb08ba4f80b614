/*
 * Takes an object from a pool, checks that it carries a UiElement, attaches it to the parent and
 * initializes it, leaving activation to the caller.
 */
#include "kit/ui/items/spawned_ui_item.h"

#include <string>

#include "kit/core/pool/pool_manager.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Ui {

Ui::UiElement* TakeSpawnedItem(const Engine::SceneObject* templateObject, std::string_view address,
                               Engine::SceneObject& parent) {
  Core::PoolManager* pools = Core::PoolManager::Instance();
  Engine::SceneObject* object = nullptr;
  // Without a pool manager object stays null and takes the same warning path as a failed lookup.
  if (pools != nullptr)
    object = templateObject != nullptr ? pools->Get(templateObject, false) : pools->Get(address, false);
  auto* element = object != nullptr ? object->GetComponent<Ui::UiElement>() : nullptr;
  if (element == nullptr) {
    Engine::Log::Warning("No spawnable UI item from template {0}",
                         templateObject != nullptr ? templateObject->GetName() : std::string(address));
    return nullptr;
  }
  // Attached before Initialize, so code run there already sees the new parent.
  object->GetTransform()->SetParent(parent.GetTransform(), false);
  element->Initialize();
  return element;
}

}  // namespace Tellwick::Kit::Ui
