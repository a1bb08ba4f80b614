#pragma once
// Shows one line picked at random from a text list, each time it reloads (first at initialization).

#include "kit/text/text_list_asset.h"
#include "kit/ui/text/text_extension.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Ui {

class RandomTextFromListTextExtension : public TextExtension {
  ENGINE_OBJECT(RandomTextFromListTextExtension, "Tellwick.Kit.Ui.RandomTextFromListTextExtension",
                TextExtension)
 public:
  Engine::Ref<Core::TextListAsset> textListAsset;

  static void DeclareFields(Engine::Fields<RandomTextFromListTextExtension>& f) {
    f.Add("textListAsset", &RandomTextFromListTextExtension::textListAsset);
  }

  // An empty or missing list leaves the label empty.
  void Reload() override;
};

}  // namespace Tellwick::Kit::Ui
