/*
 * Fills in an asset's id from its name, and its guid from the file's text or a new value.
 */
#include "kit/text/game_asset.h"

#include "kit/text/lower_case.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {

void GameAsset::SetIdByName(bool force) {
  if (!id.empty() && !force) return;
  std::string text = ToLowerUtf8(GetName());
  // Going byte by byte is enough, since in UTF-8 a blank's byte never occurs inside a longer
  // character.
  for (char& c : text)
    if (c == ' ') c = '_';
  id = std::move(text);
}

bool GameAsset::ValidateGuid() {
  if (guid.IsEmpty()) guid = Core::Guid::NewGuid();
  return true;
}

void GameAsset::OnLoaded() {
  Super::OnLoaded();
  const std::string& text = GuidText();
  if (text.empty()) return;
  if (!Core::Guid::TryParse(text, guid))
    Engine::Log::Warning(this, "{0}: guid '{1}' is not a GUID; the asset keeps the all-zero guid", Address(),
                         text);
}

}  // namespace Tellwick::Kit::Core
