/*
 * Scans JSON text in one loop, without parsing or recursion, for the first array or object that
 * opens too deep. A stack of Level entries follows the open brackets with the current index or
 * key, and PathOf turns that stack into the reported path. Strings and comments are stepped over,
 * so brackets inside them do not count.
 */
#include "platform/reflection/json_nesting.h"

#include <vector>

namespace Engine {
namespace {

struct Level {
  bool array = false;
  bool expectKey = false;  // an object between '{' or ',' and its next key
  std::size_t index = 0;   // arrays: the element being read
  std::string key;         // objects: the last key, shortened
};

constexpr std::size_t kMaxKey = 32;
constexpr std::size_t kMaxPath = 160;

std::string PathOf(const std::vector<Level>& levels) {
  std::string path;
  for (const Level& level : levels) {
    if (level.array) {
      path += '[';
      path += std::to_string(level.index);
      path += ']';
    } else {
      if (!path.empty()) path += '.';
      path += level.key;
    }
  }
  // Keeps the first and last 80 characters around the dots.
  if (path.size() > kMaxPath)
    path = path.substr(0, kMaxPath / 2) + "..." + path.substr(path.size() - kMaxPath / 2);
  return path;
}

}  // namespace

std::optional<std::string> FindNestingBeyond(std::string_view text, int maxDepth) {
  std::vector<Level> levels;
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (c == '"') {
      const std::size_t start = ++i;
      while (i < size && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      if (!levels.empty() && levels.back().expectKey) {
        Level& level = levels.back();
        // An escape moves two characters on, so an unterminated string can leave i past the end;
        // the min keeps the length in range.
        level.key.assign(text.substr(start, std::min(i, size) - start).substr(0, kMaxKey));
        level.expectKey = false;
      }
    } else if (c == '/' && i + 1 < size && text[i + 1] == '/') {
      while (i < size && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < size && text[i + 1] == '*') {
      i += 2;
      while (i + 1 < size && !(text[i] == '*' && text[i + 1] == '/')) ++i;
      ++i;
    } else if (c == '[' || c == '{') {
      // The stack size is the current depth. With maxDepth 2, the third bracket of "[[[" finds two
      // levels open and returns "[0][0]".
      if (static_cast<int>(levels.size()) >= maxDepth) return PathOf(levels);
      Level level;
      level.array = c == '[';
      level.expectKey = c == '{';
      levels.push_back(std::move(level));
    } else if (c == ']' || c == '}') {
      // A stray closing bracket is ignored here and left to the parser.
      if (!levels.empty()) levels.pop_back();
    } else if (c == ',' && !levels.empty()) {
      Level& level = levels.back();
      if (level.array)
        ++level.index;
      else
        level.expectKey = true;
    }
  }
  return std::nullopt;
}

std::string NestingBeyondMessage(int maxDepth) {
  return "nested deeper than " + std::to_string(maxDepth) + " levels";
}

}  // namespace Engine
