/*
 * Adds a description label to the item view by overriding the item setter; a null item empties the
 * label.
 */
#pragma once
// An item view that also shows the item's description.

#include "kit/ui/items/game_item_ui_element_extension.h"

namespace Tellwick::Kit::Ui {

class GameItemItemInfoUiElementExtension : public GameItemUiElementExtension {
  ENGINE_OBJECT(GameItemItemInfoUiElementExtension, "Tellwick.Kit.Ui.GameItemItemInfoUiElementExtension",
                GameItemUiElementExtension)
 public:
  Engine::Ref<Engine::RichTextLabel> description;

  static void DeclareFields(Engine::Fields<GameItemItemInfoUiElementExtension>& f) {
    f.Add("description", &GameItemItemInfoUiElementExtension::description);
  }

  // Overriding the setter alone would hide the base getter of the same name, so it is repeated
  // here.
  Core::GameItemAsset* GameItem() const override { return GameItemUiElementExtension::GameItem(); }
  void GameItem(Core::GameItemAsset* item) override;
};

}  // namespace Tellwick::Kit::Ui
