#pragma once
// A bound on how deeply authored JSON may nest. Text beyond it is refused before it is parsed, so
// everything that walks a parsed value afterwards (readers, object builders, message builders) can
// recurse without running out of stack.

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Far beyond any authored file (scenes nest about a dozen levels), far below what the stack holds.
inline constexpr int kMaxJsonNesting = 128;

// Null when no array or object in text opens more than maxDepth levels deep. Otherwise the JSON path
// of the first value that does ("objects[0].children[0]..."), shortened in the middle when long.
// Only the nesting is looked at: text that is not JSON is left for the parser to reject.
std::optional<std::string> FindNestingBeyond(std::string_view text, int maxDepth = kMaxJsonNesting);

// "nested deeper than 128 levels": the message for a path FindNestingBeyond returned.
std::string NestingBeyondMessage(int maxDepth = kMaxJsonNesting);

}  // namespace Engine
