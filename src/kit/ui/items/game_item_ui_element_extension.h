#pragma once
// Shows one displayable item on an element: its icon and label, or the hidden placeholder when no
// item is set. The icon is the sprite named like the item's icon asset, in the image's own atlas.

#include "kit/text/game_item_asset.h"
#include "kit/ui/ui_element_extension.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/text/rich_text_label.h"
#include "platform/ui/image.h"

namespace Tellwick::Kit::Ui {

class GameItemUiElementExtension : public UiElementExtension {
  ENGINE_OBJECT(GameItemUiElementExtension, "Tellwick.Kit.Ui.GameItemUiElementExtension", UiElementExtension)
 public:
  Engine::Ref<Engine::Image> image;
  // Shown exactly while no item is set.
  Engine::Ref<Engine::SceneObject> imageHidden;
  Engine::Ref<Engine::RichTextLabel> label;
  Engine::Ref<Core::GameItemAsset> gameItem;

  static void DeclareFields(Engine::Fields<GameItemUiElementExtension>& f) {
    f.Add("image", &GameItemUiElementExtension::image);
    f.Add("imageHidden", &GameItemUiElementExtension::imageHidden);
    f.Add("label", &GameItemUiElementExtension::label);
    f.Add("gameItem", &GameItemUiElementExtension::gameItem);
  }

  virtual Core::GameItemAsset* GameItem() const { return gameItem.Get(); }
  // Null clears the view.
  virtual void GameItem(Core::GameItemAsset* item);
  virtual Engine::ImageSprite Icon() const;
  virtual void Icon(const Engine::ImageSprite& sprite);
  void Set(Core::GameItemAsset* asset) { GameItem(asset); }

 protected:
  void Initialization() override;
};

}  // namespace Tellwick::Kit::Ui
