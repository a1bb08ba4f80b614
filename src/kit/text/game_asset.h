#pragma once
// The common base of authored data assets: a stable 128-bit identity and a readable id. A data
// asset file gives both:  { "type": "..", "name": "Snow Level", "guid": "..", "fields": { "id": ".." } }
// The id has no separate null state: an empty id counts as unset.

#include <string>

#include "kit/text/guid.h"
#include "platform/assets/asset.h"
#include "platform/core/fields.h"

namespace Tellwick::Kit::Core {

class GameAsset : public Engine::Asset {
  ENGINE_OBJECT(GameAsset, "Tellwick.Kit.Core.GameAsset", Engine::Asset)
 public:
  // All zero until ValidateGuid gives it a value, or the file names one. Inside classes derived from
  // GameAsset the type is spelt Core::Guid, since the property below takes the plain name.
  ::Tellwick::Kit::Core::Guid guid;
  std::string id;

  static void DeclareFields(Engine::Fields<GameAsset>& f) { f.Add("id", &GameAsset::id); }

  const ::Tellwick::Kit::Core::Guid& Guid() const { return guid; }
  virtual const std::string& Id() const { return id; }

  // When id is empty, or force is set: id = the asset's name, blanks as '_', Unicode letters in lower case.
  void SetIdByName(bool force);
  // Gives an all-zero guid a new value; leaves any other. Always true.
  bool ValidateGuid();

  // Takes the guid the file names; an unreadable one is reported and leaves the guid all zero.
  void OnLoaded() override;

 protected:
  // Only derived assets are authored.
  GameAsset() = default;
};

}  // namespace Tellwick::Kit::Core
