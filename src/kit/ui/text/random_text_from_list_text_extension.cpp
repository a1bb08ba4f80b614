/*
 * Overwrites the label on each reload; without a list asset it writes an empty string, so earlier
 * text does not linger.
 */
#include "kit/ui/text/random_text_from_list_text_extension.h"

#include "kit/core/utils/utils.h"

namespace Tellwick::Kit::Ui {

void RandomTextFromListTextExtension::Reload() {
  TextExtension::Reload();
  Engine::RichTextLabel* label = _Text();
  if (label == nullptr) return;
  label->SetText(textListAsset ? Core::Utils::GetRandom(textListAsset->texts) : std::string());
}

}  // namespace Tellwick::Kit::Ui
