#pragma once
// A list of authored lines, such as the tips a view picks from.

#include <string>
#include <vector>

#include "kit/text/game_asset.h"
#include "platform/core/fields.h"

namespace Tellwick::Kit::Core {

class TextListAsset : public GameAsset {
  ENGINE_OBJECT(TextListAsset, "Tellwick.Kit.Core.TextListAsset", GameAsset)
 public:
  std::vector<std::string> texts;

  static void DeclareFields(Engine::Fields<TextListAsset>& f) { f.Add("texts", &TextListAsset::texts); }
};

}  // namespace Tellwick::Kit::Core
