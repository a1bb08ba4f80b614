#pragma once
// Shows a configured text with its tokens expanded, and shows it again when the language changes
// or, for a text with variable tokens, when any variable changes.

#include <string>

#include "kit/text/game_config_asset.h"
#include "kit/ui/text/text_extension.h"
#include "platform/core/fields.h"

namespace Tellwick::Kit::Core::Ui {

class VariableTextExtension : public Tellwick::Kit::Ui::TextExtension {
  ENGINE_OBJECT(VariableTextExtension, "Tellwick.Kit.Core.Ui.VariableTextExtension",
                Tellwick::Kit::Ui::TextExtension)
 public:
  std::string text;
  bool containsVariables = false;

  static void DeclareFields(Engine::Fields<VariableTextExtension>& f) {
    f.Add("text", &VariableTextExtension::text);
  }

  void OnBeforeFirstFrame() override;
  // An empty text disables the component.
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void Reload() override { UpdateText(); }

  void UpdateText();
  void OnVariablesUpdated(const std::string& key, const std::string& value);

 private:
  bool _subscribedVariables = false;
  // The config whose language event this listens to.
  Engine::Ref<GameConfigAsset> _languageSource;
};

}  // namespace Tellwick::Kit::Core::Ui
