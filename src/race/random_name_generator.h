#pragma once
// Display names for computer racers, authored as a list or loaded from a text asset of one name per
// line.

#include <optional>
#include <string>
#include <vector>

#include "kit/text/game_asset.h"
#include "platform/core/fields.h"

namespace Mossbank::Galeway {

class RandomNameGenerator : public Tellwick::Kit::Core::GameAsset {
  ENGINE_OBJECT(RandomNameGenerator, "Mossbank.Galeway.RandomNameGenerator", Tellwick::Kit::Core::GameAsset)
 public:
  static void DeclareFields(Engine::Fields<RandomNameGenerator>& f) {
    f.Add("names", &RandomNameGenerator::names);
    f.Add("namesList", &RandomNameGenerator::namesList);
  }

  std::vector<std::string> names;
  std::string namesList;  // address of a text asset

  // A uniformly random name; none when the list is empty.
  std::optional<std::string> GetName() const;
  // count distinct random names.
  std::vector<std::string> GetNames(int count) const;
  // Replaces names with the lines of the namesList text (empty lines kept).
  void LoadList();

  // The one name given when neither names nor namesList has any.
  static constexpr const char* kFallbackName = "Racer";
  // Warns about a namesList that names no file and an empty names list, naming the file and field;
  // an empty list is filled from namesList, else with kFallbackName.
  void OnLoaded() override;
};

}  // namespace Mossbank::Galeway
