/*
 * Writes the formatted form of text to the label at enable, on reload and on two kinds of event.
 * The language subscription runs from the first frame to destruction; the variable one is held
 * only while enabled, and only for a text that contained variables at that enable.
 */
#include "kit/ui/text/variable_text_extension.h"

#include "kit/text/game_manager.h"

namespace Tellwick::Kit::Core::Ui {

void VariableTextExtension::OnBeforeFirstFrame() {
  TextExtension::OnBeforeFirstFrame();
  // Without the kit's game manager there is no language to follow; the text still shows.
  GameManager* manager = GameManager::Instance();
  // The manager's own config wins over the shared instance.
  GameConfigAsset* config =
      manager != nullptr && manager->configAsset ? manager->configAsset.Get() : GameConfigAsset::instance();
  if (config == nullptr) return;
  config->onLanguageChanged.Add(this, &VariableTextExtension::UpdateText);
  // Kept so that destruction unsubscribes from the same config, even if the manager points to
  // another by then.
  _languageSource = config;
}

void VariableTextExtension::OnEnabled() {
  TextExtension::OnEnabled();
  // Leaves before the variable subscription is made, so disabling has none to remove.
  if (text.empty()) {
    SetEnabled(false);
    return;
  }
  containsVariables = GameConfigAsset::TextContainsVariable(text);
  if (containsVariables && !_subscribedVariables) {
    GameConfigAsset::onVariableUpdated.Add(this, &VariableTextExtension::OnVariablesUpdated);
    _subscribedVariables = true;
  }
  UpdateText();
}

void VariableTextExtension::OnDisabled() {
  TextExtension::OnDisabled();
  if (_subscribedVariables) {
    GameConfigAsset::onVariableUpdated.Remove(this, &VariableTextExtension::OnVariablesUpdated);
    _subscribedVariables = false;
  }
}

void VariableTextExtension::OnDestroyed() {
  TextExtension::OnDestroyed();
  // The static event outlives every text; a destroyed one must not stay in its list.
  GameConfigAsset::onVariableUpdated.RemoveAllOf(this);
  if (_languageSource) _languageSource->onLanguageChanged.RemoveAllOf(this);
}

void VariableTextExtension::UpdateText() {
  if (text.empty()) return;
  if (Engine::RichTextLabel* label = _Text()) label->SetText(GameConfigAsset::GetTextFormatted(text));
}

void VariableTextExtension::OnVariablesUpdated(const std::string&, const std::string&) { UpdateText(); }

}  // namespace Tellwick::Kit::Core::Ui
