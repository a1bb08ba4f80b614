/*
 * Fills an item's shown label and description from its authored fields: the authored text goes
 * through virtual setters into an expanded copy, and that copy, read back, yields the display
 * text.
 */
#include "kit/text/game_item_asset.h"

#include "kit/text/game_config_asset.h"

namespace Tellwick::Kit::Core {

void GameItemAsset::Update() {
  UpdateLabel();
  UpdateDescription();
}

void GameItemAsset::UpdateLabel() {
  if (!isLocalized) {
    Label(label);
    DisplayLabel(label);
    return;
  }
  Label(GameConfigAsset::GetText(label));
  // Label() is virtual, so an override's value is what the second pass expands.
  DisplayLabel(GameConfigAsset::ApplyAutoFormationSettings(GameConfigAsset::GetText(Label())));
}

void GameItemAsset::UpdateDescription() {
  if (!isLocalized) {
    Description(description);
    DisplayDescription(description);
    return;
  }
  Description(GameConfigAsset::GetText(description));
  DisplayDescription(GameConfigAsset::ApplyAutoFormationSettings(GameConfigAsset::GetText(Description())));
}

}  // namespace Tellwick::Kit::Core
