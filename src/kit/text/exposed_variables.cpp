/*
 * Passes variable changes on to whichever config is active at the moment of the call, looking it
 * up anew each time.
 */
#include "kit/text/exposed_variables.h"

#include "kit/text/game_config_asset.h"

namespace Tellwick::Kit::Core {

void ExposedVariables::SetVariable(const std::string& key, const std::string& value) {
  if (GameConfigAsset* config = GameConfigAsset::instance()) config->SetVariable(key, value);
}

void ExposedVariables::RemoveVariable(const std::string& key) {
  if (GameConfigAsset* config = GameConfigAsset::instance()) config->RemoveVariable(key);
}

}  // namespace Tellwick::Kit::Core
