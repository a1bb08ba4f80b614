/*
 * Ties the widgets of a standings row to two setters, so the code that fills the table passes
 * values and a colour instead of handling labels itself.
 */
#pragma once
// One row of the final standings: place, name and points over a background.

#include <string>
#include <string_view>

#include "kit/ui/ui_element.h"
#include "kit/ui/ui_element_extension.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/text/rich_text_label.h"
#include "platform/ui/image.h"

namespace Mossbank::Galeway {

class RankingUiItem final : public Tellwick::Kit::Ui::UiElementExtension {
  ENGINE_OBJECT(RankingUiItem, "Mossbank.Galeway.RankingUiItem", Tellwick::Kit::Ui::UiElementExtension)
 public:
  static void DeclareFields(Engine::Fields<RankingUiItem>& f) {
    f.Add("rankingText", &RankingUiItem::rankingText);
    f.Add("nameText", &RankingUiItem::nameText);
    f.Add("pointsText", &RankingUiItem::pointsText);
    f.Add("bgImage", &RankingUiItem::bgImage);
  }

  // Any of these four references may be left unset; the setters test each one and skip it.
  Engine::Ref<Engine::RichTextLabel> rankingText;
  Engine::Ref<Engine::RichTextLabel> nameText;
  Engine::Ref<Engine::RichTextLabel> pointsText;
  Engine::Ref<Engine::Image> bgImage;

  // The rank is printed unchanged, so pass the place to be read, not a zero-based index. Points of
  // 12 show as "12" and 12.25 as "12.25".
  void SetValues(int rank, std::string_view name, float points);
  void SetColor(Engine::Color color);
};

}  // namespace Mossbank::Galeway
