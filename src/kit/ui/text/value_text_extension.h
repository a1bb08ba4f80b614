#pragma once
// Fills the label's own text: "{{v}}" becomes the application's version once at enable, and a
// text with "{{time}}" is rewritten every frame with the game time in seconds.

#include <string>
#include <string_view>

#include "kit/ui/text/text_extension.h"
#include "platform/core/fields.h"

namespace Tellwick::Kit::Ui {

class ValueTextExtension : public TextExtension {
  ENGINE_OBJECT(ValueTextExtension, "Tellwick.Kit.Ui.ValueTextExtension", TextExtension)
 public:
  static constexpr std::string_view CURRENT_TIME = "{{time}}";
  static constexpr std::string_view APP_VERSION = "{{v}}";

  bool updateTime = false;
  // Kept for authored data; the version is always filled in.
  bool updateAppVersion = true;
  std::string sourceText;

  static void DeclareFields(Engine::Fields<ValueTextExtension>& f) {
    f.Add("updateAppVersion", &ValueTextExtension::updateAppVersion);
  }

  void OnEnabled() override;
  void OnFrame() override;

 private:
  // Reused every frame so a running clock does not allocate.
  std::string _shown;
};

}  // namespace Tellwick::Kit::Ui
