/*
 * Wraps a PCRE2 pattern that is compiled once, in the constructor, and then searched many times. A
 * pattern that does not compile is logged and leaves a usable object that matches nothing and
 * keeps the error text. Contains and FindAll both go through MatchAt, which reuses one match data
 * block.
 */
#include "platform/regex/regex.h"

// Must come before pcre2.h, which uses it to map the generic names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/log/log.h"

namespace Engine {

struct Regex::Compiled {
  std::string pattern;
  std::string error;
  pcre2_code* code = nullptr;
  pcre2_match_data* matchData = nullptr;

  // Both calls accept null, which is what a failed compile leaves behind.
  ~Compiled() {
    pcre2_match_data_free(matchData);
    pcre2_code_free(code);
  }

  // False both for no match and for a failed search: either way nothing more is found.
  bool MatchAt(std::string_view text, std::size_t start, RegexMatch& match) const {
    if (!code) return false;
    // The whole text is passed along with start, so lookbehind and anchors still see what comes
    // before it. matchData is overwritten by each search, so one Regex must not search on two
    // threads at once, although the method is const.
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, matchData,
                         nullptr);
    if (rc < 0) return false;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData);
    match.offset = ovector[0];
    match.length = ovector[1] - ovector[0];
    return true;
  }
};

Regex::Regex(std::string_view pattern) : _compiled(std::make_unique<Compiled>()) {
  _compiled->pattern = pattern;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  _compiled->code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                    PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &errorCode, &errorOffset, nullptr);
  if (!_compiled->code) {
    PCRE2_UCHAR buffer[256];
    pcre2_get_error_message(errorCode, buffer, sizeof buffer);
    _compiled->error = FormatMessage(
        "{0} at offset {1}", {reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(errorOffset)});
    Log::Error("Regular expression '{0}' does not compile: {1}", _compiled->pattern, _compiled->error);
    return;
  }
  pcre2_jit_compile(_compiled->code, PCRE2_JIT_COMPLETE);  // the interpreter serves when JIT is unavailable
  _compiled->matchData = pcre2_match_data_create_from_pattern(_compiled->code, nullptr);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
// A moved-from Regex has no Compiled and may only be destroyed or assigned to.
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::IsValid() const { return _compiled->code != nullptr; }
const std::string& Regex::Error() const { return _compiled->error; }
const std::string& Regex::Pattern() const { return _compiled->pattern; }

bool Regex::Contains(std::string_view text) const {
  RegexMatch match;
  return _compiled->MatchAt(text, 0, match);
}

void Regex::FindAll(std::string_view text, std::vector<RegexMatch>& out) const {
  out.clear();
  std::size_t start = 0;
  RegexMatch match;
  // start may equal the size, so an empty match at the end is found. "a*" on "baa" gives an empty
  // match at 0, "aa" at 1 and an empty match at 3; start then becomes 4 and the loop ends.
  while (start <= text.size() && _compiled->MatchAt(text, start, match)) {
    out.push_back(match);
    start = match.offset + match.length;
    if (match.length == 0) {
      // Step over one whole UTF-8 sequence so an empty match is not found again.
      ++start;
      while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    }
  }
}

}  // namespace Engine
