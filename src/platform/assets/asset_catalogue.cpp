/*
 * Reads the catalogue's JSON text into alias and folder maps, and matches asset paths against glob
 * patterns. Parse gives up on text that is too deeply nested, malformed or not an object, while a
 * bad entry further down is reported and left out. The matcher turns the pattern into tokens and
 * fills one row of match flags per token, working back from the pattern's end.
 */
#include "platform/assets/asset_catalogue.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/reflection/json_describe.h"
#include "platform/reflection/json_nesting.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

std::string Short(const Json& value) { return DescribeJson(value); }

}  // namespace

bool AssetCatalogue::Parse(std::string_view jsonText, std::string_view file, AssetCatalogue& out,
                           std::vector<LoadError>& errors) {
  out = AssetCatalogue{};
  std::string fileName(file);
  // The path locates the entry inside the document: the third item of folder "levels" is reported
  // as "folders.levels[2]".
  auto error = [&](std::string path, std::string message,
                   LoadError::Severity severity = LoadError::Severity::Error) {
    errors.push_back({severity, fileName, std::move(path), std::move(message)});
  };
  // Depth is checked on the raw text, before a document tree is built from it.
  if (std::optional<std::string> deep = FindNestingBeyond(jsonText)) {
    error(*deep, NestingBeyondMessage());
    return false;
  }
  Json document;
  try {
    // The last two arguments make the parser throw, which the handler below relies on, and skip
    // comments in the text.
    document = Json::parse(jsonText.begin(), jsonText.end(), nullptr, true, true);
  } catch (const Json::exception& e) {  // a parse error, or a number beyond a double's range
    std::string text = e.what();
    // The library starts its messages with a bracketed id such as
    // "[json.exception.parse_error.101] "; the text after it is kept.
    if (auto close = text.find("] "); close != std::string::npos) text = text.substr(close + 2);
    error("", "invalid JSON: " + text);
    return false;
  }
  if (!document.is_object()) {
    error("", "expected a catalogue {\"aliases\": {...}, \"folders\": {...}}, found " + Short(document));
    return false;
  }
  for (const auto& [key, section] : document.items()) {
    if (key != "aliases" && key != "folders") {
      error(key, "unknown key '" + key + "' ignored", LoadError::Severity::Warning);
      continue;
    }
    if (!section.is_object()) {
      error(key, "expected an object {...}, found " + Short(section));
      continue;
    }
    for (const auto& [name, value] : section.items()) {
      std::string path = key + "." + name;
      if (key == "aliases") {
        if (value.is_string())
          out.aliases[name] = value.get<std::string>();
        else
          error(path, "expected an address, found " + Short(value));
        continue;
      }
      std::vector<std::string> entries;
      if (value.is_string()) {
        entries.push_back(value.get<std::string>());
      } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
          if (value[i].is_string())
            entries.push_back(value[i].get<std::string>());
          else
            error(path + "[" + std::to_string(i) + "]",
                  "expected a pattern or folder path, found " + Short(value[i]));
        }
      } else {
        error(path, "expected a pattern, a folder path or a list of them, found " + Short(value));
        continue;
      }
      // The good items of a partly bad list are kept. An empty list still creates the folder,
      // which then counts as known but lists nothing.
      out.folders[name] = std::move(entries);
    }
  }
  // True even if entries were dropped; those show up in errors alone.
  return true;
}

bool IsAddressPattern(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

namespace {

struct PatternToken {
  enum class Kind : unsigned char { Literal, AnyChar, Star, DoubleStar, Segments } kind;
  char literal = 0;
};

std::vector<PatternToken> Tokens(std::string_view pattern) {
  std::vector<PatternToken> tokens;
  while (!pattern.empty()) {
    if (pattern.starts_with("**/")) {
      tokens.push_back({PatternToken::Kind::Segments});
      pattern.remove_prefix(3);
    } else if (pattern.starts_with("**")) {
      tokens.push_back({PatternToken::Kind::DoubleStar});
      pattern.remove_prefix(2);
    } else {
      const char c = pattern.front();
      tokens.push_back(c == '*'   ? PatternToken{PatternToken::Kind::Star}
                       : c == '?' ? PatternToken{PatternToken::Kind::AnyChar}
                                  : PatternToken{PatternToken::Kind::Literal, c});
      pattern.remove_prefix(1);
    }
  }
  return tokens;
}

}  // namespace

// One row per pattern token from the last: row[i] says whether the tokens from here on match the
// path from i on. Time pattern x path, no recursion, whatever the stars (a backtracking matcher
// takes exponential time on "a*a*a*...b").
bool MatchAddressPattern(std::string_view pattern, std::string_view path) {
  const std::vector<PatternToken> tokens = Tokens(pattern);
  const std::size_t n = path.size();
  std::vector<char> next(n + 1, 0);
  std::vector<char> row(n + 1, 0);
  // With no tokens left, just the empty rest of the path matches.
  next[n] = 1;
  for (std::size_t t = tokens.size(); t-- > 0;) {
    const PatternToken& token = tokens[t];
    row[n] =
        token.kind == PatternToken::Kind::Literal || token.kind == PatternToken::Kind::AnyChar ? 0 : next[n];
    // For Segments: whether the rest matches from some segment start after i.
    char laterSegment = 0;
    // Runs from right to left because the star cases read row[i + 1] of the same row.
    for (std::size_t i = n; i-- > 0;) {
      const char c = path[i];
      switch (token.kind) {
        case PatternToken::Kind::Literal:
          row[i] = c == token.literal && next[i + 1];
          break;
        case PatternToken::Kind::AnyChar:
          row[i] = c != '/' && next[i + 1];
          break;
        case PatternToken::Kind::Star:
          // Either the star ends here and the following tokens take over, or it consumes c and
          // goes on from i + 1.
          row[i] = next[i] || (c != '/' && row[i + 1]);
          break;
        case PatternToken::Kind::DoubleStar:
          row[i] = next[i] || row[i + 1];
          break;
        case PatternToken::Kind::Segments:
          laterSegment = laterSegment || (c == '/' && next[i + 1]);
          row[i] = next[i] || laterSegment;
          break;
      }
    }
    std::swap(row, next);
  }
  // The last swap left the whole pattern's row in next.
  return next[0] != 0;
}

}  // namespace Engine
