/*
 * Builds the strings the race views display. Phrase picks a localized format or its fallback,
 * Number turns a figure into characters, and Format joins the two; Ordinal chains the first and
 * last of these for ranks, and Warm prepares a label ahead of use.
 */
#include "race/view_text.h"

#include <cstdio>
#include <cstdlib>

#include "kit/text/game_config_asset.h"
#include "platform/text/rich_text_label.h"

namespace Mossbank::Galeway::ViewText {

using Tellwick::Kit::Core::GameConfigAsset;

std::string Phrase(std::string_view key, std::string_view fallback) {
  if (GameConfigAsset::instance() != nullptr)
    if (const std::string* text = GameConfigAsset::GetLocalizedText(key); text && !text->empty())
      return *text;
  return std::string(fallback);
}

// The value must not be a view into out, which is cleared first. Only the format is searched, so a
// "{0}" inside the value is left as it is.
void Format(std::string& out, std::string_view format, std::string_view value) {
  out.clear();
  constexpr std::string_view kPlaceholder = "{0}";
  std::size_t from = 0;
  for (std::size_t at = format.find(kPlaceholder); at != std::string_view::npos;
       at = format.find(kPlaceholder, from)) {
    out.append(format.substr(from, at - from));
    out.append(value);
    from = at + kPlaceholder.size();
  }
  out.append(format.substr(from));
}

// The result points into the caller's buffer and is valid only until that buffer is reused or goes
// away.
std::string_view Number(char (&buffer)[32], double value, int decimals) {
  // A rounded value of -0 would print its sign.
  if (value == 0.0) value = 0.0;
  const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return {buffer, length > 0 ? static_cast<std::size_t>(length) : 0};
}

std::string Ordinal(int rank) {
  const int lastTwo = std::abs(rank) % 100;
  std::string_view key = "ordinal_th";
  std::string_view fallback = "{0}th";
  // 11 to 13 take "th" whatever their last digit: 112 gives "112th", while 22 gives "22nd".
  if (lastTwo < 11 || lastTwo > 13) {
    switch (std::abs(rank) % 10) {
      case 1:
        key = "ordinal_st";
        fallback = "{0}st";
        break;
      case 2:
        key = "ordinal_nd";
        fallback = "{0}nd";
        break;
      case 3:
        key = "ordinal_rd";
        fallback = "{0}rd";
        break;
      default:
        break;
    }
  }
  std::string out;
  Format(out, Phrase(key, fallback), std::to_string(rank));
  return out;
}

void Warm(Engine::RichTextLabel& label, std::string_view sample) {
  // A copy, because setting the sample replaces the label's text.
  const std::string shown = label.Text();
  label.SetText(sample);
  label.Layout();
  label.SetText(shown);
}

}  // namespace Mossbank::Galeway::ViewText
