/*
 * Sets the item through the base first, because its UpdateDescription call refreshes the text that
 * is then shown here.
 */
#include "kit/ui/items/game_item_item_info_ui_element_extension.h"

namespace Tellwick::Kit::Ui {

void GameItemItemInfoUiElementExtension::GameItem(Core::GameItemAsset* item) {
  GameItemUiElementExtension::GameItem(item);
  if (description) description->SetText(item != nullptr ? item->Description() : std::string());
}

}  // namespace Tellwick::Kit::Ui
