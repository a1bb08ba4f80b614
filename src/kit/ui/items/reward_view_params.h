#pragma once

#include <vector>

#include "kit/text/game_item_asset.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Ui {

// What a reward view offers. Only items is read; the rest is authored data.
struct RewardViewParams {
  int maxSelections = 0;
  std::vector<Engine::Ref<Core::GameItemAsset>> items;
  bool randomOrder = false;

  static void DeclareFields(Engine::Fields<RewardViewParams>& f) {
    f.Add("maxSelections", &RewardViewParams::maxSelections);
    f.Add("items", &RewardViewParams::items);
    f.Add("randomOrder", &RewardViewParams::randomOrder);
  }
};

}  // namespace Tellwick::Kit::Ui
