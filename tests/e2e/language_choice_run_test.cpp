// The texts' language as the executable chooses it: --language first, else the system's LANG; a
// language without texts is said once and English is shown.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "galeway_run.h"

namespace GalewayApp::Testing {
namespace {

int Occurrences(const std::string& log, const std::string& text) {
  int count = 0;
  for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
  return count;
}

// Sets LANG for the runs of one test and puts it back afterwards.
class ScopedLang {
 public:
  explicit ScopedLang(const char* value) {
    if (const char* old = std::getenv("LANG")) _old = old;
    setenv("LANG", value, 1);
  }
  ~ScopedLang() {
    if (_old)
      setenv("LANG", _old->c_str(), 1);
    else
      unsetenv("LANG");
  }

 private:
  std::optional<std::string> _old;
};

TEST(LanguageChoiceRun, TheFlagThenLangChooseAndAMissingLanguageIsSaidOnce) {
  struct Case {
    const char* lang;
    std::vector<std::string> flags;
    const char* missing;  // the language the warning names; null for none
  };
  const Case cases[] = {
      {"C", {"--language", "de"}, nullptr},
      {"C", {"--language", "xx"}, "\"xx\""},
      {"de_DE.UTF-8", {}, nullptr},
      {"fr_FR.UTF-8", {}, "\"fr_fr\""},
      {"fr_FR.UTF-8", {"--language", "en"}, nullptr},
      {"POSIX", {}, nullptr},
  };
  GalewayRunner runner("galeway_language_test");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "LANG=" << c.lang << (c.flags.empty() ? "" : " " + c.flags[1]));
    ScopedLang lang(c.lang);
    std::vector<std::string> args{"--frames", "5"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const GalewayRun run = runner.Run(args);
    EXPECT_EQ(0, run.exitCode) << run.log;
    const std::string warning = "The texts are not available in the language ";
    EXPECT_EQ(c.missing ? 1 : 0, Occurrences(run.log, warning)) << run.log;
    if (c.missing) {
      EXPECT_EQ(1, Occurrences(run.log, warning + c.missing)) << run.log;
    }
  }
}

}  // namespace
}  // namespace GalewayApp::Testing
