#include "kit/ui/items/game_item_ui_element_extension.h"

namespace Tellwick::Kit::Ui {

void GameItemUiElementExtension::Initialization() {
  UiElementExtension::Initialization();
  if (gameItem) GameItem(gameItem.Get());
}

void GameItemUiElementExtension::GameItem(Core::GameItemAsset* item) {
  gameItem = item;
  if (imageHidden) imageHidden->SetActive(item == nullptr);
  if (image) image->GetSceneObject()->SetActive(item != nullptr);
  if (item != nullptr) {
    item->UpdateLabel();
    item->UpdateDescription();
  }
  if (image) {
    if (item != nullptr && item->icon) {
      // An unknown name keeps the picture as it was, so a typo shows the previous icon, not a hole.
      image->SetSprite(image->Sprite().atlas, item->icon->GetName());
    } else {
      image->SetSprite(Engine::ImageSprite{});
    }
  }
  if (label) label->SetText(item != nullptr ? item->Label() : std::string());
}

Engine::ImageSprite GameItemUiElementExtension::Icon() const {
  return image ? image->Sprite() : Engine::ImageSprite{};
}

void GameItemUiElementExtension::Icon(const Engine::ImageSprite& sprite) {
  if (image) image->SetSprite(sprite);
}

}  // namespace Tellwick::Kit::Ui
