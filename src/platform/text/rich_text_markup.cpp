/*
 * Splits markup into runs of text or sprites, each with one resolved style. Parse first collects
 * the recognised tags, then pairs openings with closings, and only then walks the tags in order,
 * cutting text between them and tracking which are open. Anything that is not a known, paired tag
 * stays in the text as written. The tags hold views into the markup, so it must stay alive during
 * the parse.
 */
#include "platform/text/rich_text_markup.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace Engine {

namespace detail {

enum class TagKind : std::uint8_t { Bold, Italic, Color, Size, Sprite };

struct MarkupTag {
  std::size_t begin = 0;  // of '<'
  std::size_t end = 0;    // one past '>'
  TagKind kind = TagKind::Bold;
  bool closing = false;
  Color color;
  float size = 0.0f;
  std::string_view sprite;
  int partner = -1;  // the matching tag's index; -1 for a tag shown as text
};

}  // namespace detail

namespace {

using detail::TagKind;
using Tag = detail::MarkupTag;

// Folds only A-Z, so the result does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Strips one pair of matching quotes; a lone or mismatched quote stays and is left for the caller
// to reject.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Takes #RRGGBB or #RRGGBBAA, with alpha 1 when left out. #FF8000 gives 1, 128 / 255 = 0.502, 0
// and 1.
std::optional<Color> ParseHexColor(std::string_view value) {
  if (value.empty() || value.front() != '#') return std::nullopt;
  value.remove_prefix(1);
  if (value.size() != 6 && value.size() != 8) return std::nullopt;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < value.size() / 2; ++i) {
    unsigned int byte = 0;
    auto [end, failure] = std::from_chars(value.data() + 2 * i, value.data() + 2 * i + 2, byte, 16);
    // Both digits must be consumed: "1G" parses as 1 but stops early, so it is refused.
    if (failure != std::errc() || end != value.data() + 2 * i + 2) return std::nullopt;
    channels[i] = static_cast<float>(byte) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<float> ParseSize(std::string_view value) {
  float size = 0.0f;
  auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), size);
  // The whole value must be a number, so "30px" fails. Writing the test as !(size > 0) also
  // rejects NaN, which from_chars accepts, and the upper limit rejects infinity.
  if (failure != std::errc() || end != value.data() + value.size() || !(size > 0.0f) || size > 1000.0f)
    return std::nullopt;
  return size;
}

// The tag between '<' and '>' (inner excludes both); nullopt for anything that is not a known tag.
std::optional<Tag> ReadTag(std::string_view inner) {
  Tag tag;
  if (!inner.empty() && inner.front() == '/') {
    tag.closing = true;
    inner.remove_prefix(1);
  }
  const std::size_t equals = inner.find('=');
  // Without '=' the position is npos, and substr then takes the whole of inner as the name.
  std::string_view name = inner.substr(0, equals);
  std::string_view value = equals == std::string_view::npos ? std::string_view() : inner.substr(equals + 1);
  if (EqualsIgnoringCase(name, "b") || EqualsIgnoringCase(name, "i")) {
    if (equals != std::string_view::npos) return std::nullopt;
    tag.kind = EqualsIgnoringCase(name, "b") ? TagKind::Bold : TagKind::Italic;
    return tag;
  }
  if (EqualsIgnoringCase(name, "color") || EqualsIgnoringCase(name, "size")) {
    tag.kind = EqualsIgnoringCase(name, "color") ? TagKind::Color : TagKind::Size;
    // A closing tag carries no value: </color> is accepted, </color=#FF8000> is shown as text.
    if (tag.closing) return equals == std::string_view::npos ? std::optional<Tag>(tag) : std::nullopt;
    value = Unquote(value);
    if (tag.kind == TagKind::Color) {
      auto color = ParseHexColor(value);
      if (!color) return std::nullopt;
      tag.color = *color;
    } else {
      auto size = ParseSize(value);
      if (!size) return std::nullopt;
      tag.size = *size;
    }
    return tag;
  }
  // <sprite name="..."> (also written <sprite name=...> or <sprite name="..."/>).
  if (tag.closing || inner.size() < 7 || !EqualsIgnoringCase(inner.substr(0, 7), "sprite "))
    return std::nullopt;
  std::string_view rest = inner.substr(7);
  // The slash goes before the spaces are trimmed, so <sprite name=x /> leaves just name=x.
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  if (rest.size() < 5 || !EqualsIgnoringCase(rest.substr(0, 5), "name=")) return std::nullopt;
  tag.kind = TagKind::Sprite;
  tag.sprite = Unquote(rest.substr(5));
  // A quote or space left inside means mismatched quotes or further attributes, so the tag is
  // refused.
  if (tag.sprite.empty() || tag.sprite.find_first_of("\"' ") != std::string_view::npos) return std::nullopt;
  tag.partner = 0;  // needs none
  return tag;
}

void FindTags(std::string_view markup, std::vector<Tag>& tags) {
  std::size_t at = 0;
  while ((at = markup.find('<', at)) != std::string_view::npos) {
    const std::size_t close = markup.find('>', at + 1);
    // With no '>' left, no later '<' can be completed either, so the search ends.
    if (close == std::string_view::npos) break;
    // A '<' inside the candidate starts a later tag: "<<b>" keeps the first '<' as text.
    const std::size_t inner = markup.find('<', at + 1);
    if (inner != std::string_view::npos && inner < close) {
      at = inner;
      continue;
    }
    if (auto tag = ReadTag(markup.substr(at + 1, close - at - 1))) {
      tag->begin = at;
      tag->end = close + 1;
      tags.push_back(*tag);
    }
    // An unknown tag is stepped over without being recorded, which leaves it in the text.
    at = close + 1;
  }
}

// Pairs each closing tag with the latest unpaired opening tag of its kind.
void PairTags(std::vector<Tag>& tags) {
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (!tags[i].closing) continue;
    // Walks back from i - 1 to 0. Only the kind is matched, so tags may overlap: in
    // <b>x<i>y</b>z</i>, x is bold, y bold italic and z italic.
    for (std::size_t j = i; j-- > 0;) {
      if (!tags[j].closing && tags[j].kind == tags[i].kind && tags[j].kind != TagKind::Sprite &&
          tags[j].partner < 0) {
        tags[j].partner = static_cast<int>(i);
        tags[i].partner = static_cast<int>(j);
        break;
      }
    }
  }
}

// Runs [0, count) are in use; those past it keep their strings' storage for the next parse.
void Append(std::vector<TextRun>& runs, std::size_t& count, std::string_view text, std::string_view sprite,
            const TextStyle& style) {
  // Adjacent tags leave empty text between them, which must not become a run.
  if (text.empty() && sprite.empty()) return;
  // Joins text whose style did not change, so <b>a</b><b>c</b> is one bold run "ac". Sprites are
  // never joined.
  if (sprite.empty() && count > 0 && runs[count - 1].sprite.empty() && runs[count - 1].style == style) {
    runs[count - 1].text += text;
    return;
  }
  if (count == runs.size()) runs.emplace_back();
  TextRun& run = runs[count++];
  run.text.assign(text);
  run.sprite.assign(sprite);
  run.style = style;
}

// The style that the open tags (in opening order) make on top of base.
TextStyle StyleOf(const std::vector<const Tag*>& open, const TextStyle& base) {
  // Later tags override earlier ones of the same kind: inside <size=20><size=30> the size is 30,
  // and it returns to 20 once the inner tag closes.
  TextStyle style = base;
  for (const Tag* tag : open) {
    switch (tag->kind) {
      case TagKind::Bold:
        style.bold = true;
        break;
      case TagKind::Italic:
        style.italic = true;
        break;
      case TagKind::Color:
        style.color = tag->color;
        break;
      case TagKind::Size:
        style.size = tag->size;
        break;
      case TagKind::Sprite:
        break;
    }
  }
  return style;
}

}  // namespace

// Defined here, where detail::MarkupTag is a complete type, as the parser's vector of tags needs
// it.
RichTextParser::RichTextParser() = default;
RichTextParser::~RichTextParser() = default;

void RichTextParser::Parse(std::string_view markup, const TextStyle& base, std::vector<TextRun>& runs) {
  std::vector<Tag>& tags = _tags;
  std::vector<const Tag*>& open = _open;
  tags.clear();
  open.clear();
  FindTags(markup, tags);
  // tags must not grow after this point: partners are indices into it and open holds pointers to
  // its elements.
  PairTags(tags);
  std::size_t count = 0;
  TextStyle style = base;
  std::size_t textStart = 0;
  for (const Tag& tag : tags) {
    // textStart does not move for an unpaired tag, so its characters go out with the surrounding
    // text.
    if (tag.partner < 0) continue;
    // The text before the tag is added with the old style, before the tag changes it.
    Append(runs, count, markup.substr(textStart, tag.begin - textStart), {}, style);
    textStart = tag.end;
    if (tag.kind == TagKind::Sprite) {
      Append(runs, count, {}, tag.sprite, style);
    } else if (tag.closing) {
      // Removes the matching opening tag by address, wherever it stands, since overlapping tags
      // need not close in reverse order.
      std::erase(open, &tags[tag.partner]);
    } else {
      open.push_back(&tag);
    }
    // Rebuilt from base each time, so a closed tag's effect vanishes and any outer one shows
    // again.
    style = StyleOf(open, base);
  }
  Append(runs, count, markup.substr(textStart), {}, style);
  // Drops runs left over from an earlier, longer parse.
  runs.resize(count);
}

// For single use: the parser's working vectors are discarded on return, where a kept
// RichTextParser reuses them.
void ParseRichText(std::string_view markup, const TextStyle& base, std::vector<TextRun>& runs) {
  RichTextParser parser;
  parser.Parse(markup, base, runs);
}

}  // namespace Engine
