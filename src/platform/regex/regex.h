#pragma once
// A compiled regular expression over UTF-8 text (PCRE2 syntax). Classes such as \w and \d take
// their Unicode meaning: \w is letters and numbers of any script and "_"; Unicode properties
// (\p{L}, \p{Mn}, \p{Nd}, \p{Pc}) name other sets.
// Compile once and keep it: matching reuses the compiled pattern and its match buffer, so it
// allocates nothing beyond the caller's output list. Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct RegexMatch {
  std::size_t offset = 0;  // in bytes
  std::size_t length = 0;
  bool operator==(const RegexMatch&) const = default;
};

class Regex {
 public:
  // A pattern that does not compile is logged once as an error and then matches nothing.
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  bool IsValid() const;
  // The compiler's message and the offset it names; empty for a valid pattern.
  const std::string& Error() const;
  const std::string& Pattern() const;

  bool Contains(std::string_view text) const;
  // Replaces out with every match, left to right, not overlapping. Byte sequences that are not valid
  // UTF-8 never take part in a match.
  void FindAll(std::string_view text, std::vector<RegexMatch>& out) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> _compiled;
};

}  // namespace Engine
