#pragma once
// A displayable item: a picture with a label and a description, expanded through the active config
// when localized. Item views call Update when an item is assigned to them.

#include <string>

#include "kit/text/game_asset.h"
#include "platform/assets/asset.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Core {

class GameItemAsset : public GameAsset {
  ENGINE_OBJECT(GameItemAsset, "Tellwick.Kit.Core.GameItemAsset", GameAsset)
 public:
  // The picture asset; the UI layer decides how to show it.
  Engine::Ref<Engine::Asset> icon;
  bool isLocalized = false;
  std::string label;
  std::string description;

  static void DeclareFields(Engine::Fields<GameItemAsset>& f) {
    f.Add("icon", &GameItemAsset::icon);
    f.Add("isLocalized", &GameItemAsset::isLocalized);
    f.Add("label", &GameItemAsset::label);
    f.Add("description", &GameItemAsset::description);
  }

  virtual const std::string& Label() const { return _label; }
  virtual void Label(std::string value) { _label = std::move(value); }
  virtual const std::string& Description() const { return _description; }
  virtual void Description(std::string value) { _description = std::move(value); }
  virtual const std::string& DisplayLabel() const { return _displayLabel; }
  virtual void DisplayLabel(std::string value) { _displayLabel = std::move(value); }
  virtual const std::string& DisplayDescription() const { return _displayDescription; }
  virtual void DisplayDescription(std::string value) { _displayDescription = std::move(value); }

  void Update();
  // A localized label is expanded twice, so tokens inside its phrases are expanded too, then
  // formatted for display.
  void UpdateLabel();
  void UpdateDescription();

 private:
  std::string _label;
  std::string _description;
  std::string _displayLabel;
  std::string _displayDescription;
};

}  // namespace Tellwick::Kit::Core
