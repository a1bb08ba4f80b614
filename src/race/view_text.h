#pragma once
// The texts the race views show: phrases of the active text configuration by key, and "{0}"
// placeholders filled in place, so a view that refreshes every frame reuses its buffers.

#include <string>
#include <string_view>

namespace Engine {
class RichTextLabel;
}  // namespace Engine

namespace Mossbank::Galeway::ViewText {

// The phrase of key in the active configuration's language; fallback when there is no
// configuration or the tables lack the key.
std::string Phrase(std::string_view key, std::string_view fallback);

// out = format with every "{0}" replaced by value; out's storage is reused.
void Format(std::string& out, std::string_view format, std::string_view value);

// value as text with the given decimals (a number already rounded by the caller).
std::string_view Number(char (&buffer)[32], double value, int decimals);

// The ordinal of a rank in the active language ("1st", "2nd" in English).
std::string Ordinal(int rank);

// Lays the label out once with sample (every glyph and the longest text it will show), then puts
// its text back: the glyphs are drawn and the buffers grown before the race, not in its frames.
void Warm(Engine::RichTextLabel& label, std::string_view sample);

// Every digit and the decimal point, for samples of changing figures.
inline constexpr std::string_view kFigures = "0123456789.0123456789";

}  // namespace Mossbank::Galeway::ViewText
