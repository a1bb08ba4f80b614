#pragma once
// Base of the helpers that write the rich-text label on their own object.

#include "kit/core/init/initialized_behaviour.h"
#include "kit/ui/i_reload.h"
#include "platform/core/ref.h"
#include "platform/text/rich_text_label.h"

namespace Tellwick::Kit::Ui {

class TextExtension : public Core::InitializedBehaviour, public Core::IReload {
  ENGINE_OBJECT(TextExtension, "Tellwick.Kit.Ui.TextExtension", Core::InitializedBehaviour)
 public:
  void Reload() override {}

 protected:
  // The label on this object, found on first use and kept; null when the object has none.
  Engine::RichTextLabel* _Text();
  void Initialization() override { Reload(); }

 private:
  Engine::Ref<Engine::RichTextLabel> _text;
};

}  // namespace Tellwick::Kit::Ui
