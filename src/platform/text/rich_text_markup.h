#pragma once
// Markup of a rich-text label, read into runs of one style each:
//   <b>..</b>  <i>..</i>  <color=#RRGGBB>..</color> (or #RRGGBBAA)  <size=N>..</size> (pixels)
//   <sprite name="coin">  (or name=coin: an inline image, no closing tag)
// Tag names are case-insensitive. A tag that is not one of these, has a bad value, or is not closed (or
// closes nothing) stays in the text as written. Overlapping tags (<b><i></b></i>) each end where they
// close.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace Engine {

struct TextStyle {
  bool bold = false;
  bool italic = false;
  Color color = Color::White;
  float size = 24.0f;

  bool operator==(const TextStyle&) const = default;
};

// Text in one style, or, when sprite is not empty, one inline image of that name (text empty).
struct TextRun {
  std::string text;
  std::string sprite;
  TextStyle style;
};

namespace detail {
struct MarkupTag;
}

// Reads markup into runs, keeping its own lists and the runs' strings between calls: text with no
// more runs and tags than before is read again without allocating.
class RichTextParser {
 public:
  RichTextParser();
  ~RichTextParser();
  RichTextParser(const RichTextParser&) = delete;
  RichTextParser& operator=(const RichTextParser&) = delete;

  // Replaces runs with those of markup, styled on top of base; neighbouring text of the same style
  // is one run.
  void Parse(std::string_view markup, const TextStyle& base, std::vector<TextRun>& runs);

 private:
  std::vector<detail::MarkupTag> _tags;
  std::vector<const detail::MarkupTag*> _open;
};

// The same, with lists of its own.
void ParseRichText(std::string_view markup, const TextStyle& base, std::vector<TextRun>& runs);

}  // namespace Engine
