/*
 * Keeps the label's text at enable as a template and fills its tokens in a separate buffer; frames
 * rewrite the label only if that template has the time token.
 */
#include "kit/ui/text/value_text_extension.h"

#include <array>
#include <charconv>

#include "kit/ui/text/token_replace.h"
#include "platform/app/application.h"
#include "platform/core/time.h"

namespace Tellwick::Kit::Ui {

void ValueTextExtension::OnEnabled() {
  TextExtension::OnEnabled();
  Engine::RichTextLabel* label = _Text();
  if (label == nullptr) return;
  sourceText = label->Text();
  updateTime = sourceText.find(CURRENT_TIME) != std::string::npos;
  _shown.assign(sourceText);
  ReplaceAll(_shown, APP_VERSION, Engine::Application::Version());
  // A time token is still unfilled in this text; OnFrame replaces it.
  label->SetText(_shown);
}

void ValueTextExtension::OnFrame() {
  TextExtension::OnFrame();
  if (!updateTime) return;
  Engine::RichTextLabel* label = _Text();
  if (label == nullptr) return;
  std::array<char, 32> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), Engine::Time::GameTime());
  const std::string_view time(digits.data(), static_cast<std::size_t>(written.ptr - digits.data()));
  // Starts from the template again, since a filled buffer has no time token left to replace.
  _shown.assign(sourceText);
  ReplaceAll(_shown, CURRENT_TIME, time);
  ReplaceAll(_shown, APP_VERSION, Engine::Application::Version());
  label->SetText(_shown);
}

}  // namespace Tellwick::Kit::Ui
