/*
 * Fills one standings row from plain values. Each label and the background is optional and skipped
 * when unset; rank and points go through localized phrases, while the name is shown as given.
 */
#include "race/ranking_ui_item.h"

#include <cmath>

#include "race/view_text.h"

namespace Mossbank::Galeway {

void RankingUiItem::SetValues(int rank, std::string_view name, float points) {
  std::string text;
  if (rankingText) {
    // Looked up on each call, so refilling a row picks up the current language.
    ViewText::Format(text, ViewText::Phrase("standings_rank", "#{0}"), std::to_string(rank));
    rankingText->SetText(text);
  }
  if (nameText) nameText->SetText(name);
  if (pointsText) {
    char number[32];
    // Whole points print without decimals, others with as many as they need.
    const bool whole = std::floor(points) == points;
    std::string value(ViewText::Number(number, points, whole ? 0 : 2));
    if (!whole)
      while (value.back() == '0') value.pop_back();
    ViewText::Format(text, ViewText::Phrase("standings_points", "{0} <b>RP</b>"), value);
    pointsText->SetText(text);
  }
}

void RankingUiItem::SetColor(Engine::Color color) {
  if (bgImage) bgImage->SetColor(color);
}

}  // namespace Mossbank::Galeway
