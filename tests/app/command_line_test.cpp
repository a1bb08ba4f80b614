/*
 * Feeds hand-made argument lists to ParseCommandLine and checks the options, exit code, error and
 * output that come back. Parse puts the program name in front and builds argv, while the fixture
 * supplies a temporary folder with an assets folder and a settings file, so that flags naming an
 * existing path have something real to name. A result whose exitCode tests false means the game
 * should go on and its options count; otherwise the program stops with the text in output or
 * error. The locale helper is tested without the fixture, since it needs no files.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace GalewayApp {
namespace {

namespace fs = std::filesystem;

CommandLineResult Parse(std::vector<std::string> args, const std::string& defaultAssets = "default/assets") {
  // The name goes in before any pointer is taken: inserting afterwards could move the strings and
  // leave argv pointing at freed memory.
  args.insert(args.begin(), "galeway");
  std::vector<const char*> argv;
  // The loop variable has to be a reference. With a copy, c_str() would point into a string that
  // dies at the end of each turn, whereas the strings in args live until the parse returns.
  for (const auto& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), defaultAssets);
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(_dir / "assets");
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before the test body starts.
    std::ofstream(_dir / "settings.json") << "{}";
  }
  std::string Dir(const char* name) const { return (_dir / name).string(); }
  // Must stay declared before _dir: members are initialised in declaration order, and _dir asks
  // _tmp for its root.
  GalewayTesting::TempDir _tmp{"cli"};
  fs::path _dir = _tmp.Root();
};

TEST_F(CommandLineTest, NoFlagsGivesTheDefaults) {
  CommandLineResult r = Parse({});
  ASSERT_FALSE(r.exitCode) << r.error;
  EXPECT_FALSE(r.options.headless);
  EXPECT_FALSE(r.options.autoplay);
  EXPECT_FALSE(r.options.levels);
  EXPECT_EQ("", r.options.reportPath);
  EXPECT_EQ("default/assets", r.options.assetsPath);
  EXPECT_EQ("", r.options.dataDir);
  EXPECT_FALSE(r.options.seed);
  EXPECT_EQ(Engine::LogLevel::Info, r.options.logLevel);
  EXPECT_FALSE(r.options.frames);
  EXPECT_FALSE(r.options.maxFrames);
  EXPECT_FALSE(r.options.fullscreen);
  EXPECT_EQ(540, r.options.windowWidth);
  EXPECT_EQ(960, r.options.windowHeight);
  EXPECT_FALSE(r.options.silentAudio);
  // Without --settings the path is derived from the assets folder, so default/assets leads to
  // default/assets/settings/build_settings.json. The next test covers the flag taking over.
  EXPECT_EQ((fs::path("default/assets") / "settings" / "build_settings.json").string(),
            SettingsFilePath(r.options));
}

TEST_F(CommandLineTest, GoodFlagsAreRead) {
  CommandLineResult r = Parse({"--headless",   "--autoplay",
                               "--levels",     "3",
                               "--report",     Dir("report.json"),
                               "--assets",     Dir("assets"),
                               "--data-dir",   "/tmp/somewhere",
                               "--seed",       "-42",
                               "--log-level",  "warning",
                               "--frames",     "10",
                               "--max-frames", "600",
                               "--settings",   Dir("settings.json"),
                               "--setting",    "saveLibraryName=x=y",
                               "--setting",    "a=b",
                               "--fullscreen", "--window",
                               "1280x720",     "--audio",
                               "null"});
  ASSERT_FALSE(r.exitCode) << r.error;
  const CommandLineOptions& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(3, o.levels);
  // The report file does not exist yet and need not; a missing parent folder is what gets refused,
  // as the table of bad values shows.
  EXPECT_EQ(Dir("report.json"), o.reportPath);
  EXPECT_EQ(Dir("assets"), o.assetsPath);
  EXPECT_EQ("/tmp/somewhere", o.dataDir);
  // The value starts with a dash like a flag does, yet has to be read as the seed.
  EXPECT_EQ(-42, o.seed);
  EXPECT_EQ(Engine::LogLevel::Warning, o.logLevel);
  EXPECT_EQ(10, o.frames);
  EXPECT_EQ(600, o.maxFrames);
  EXPECT_EQ(Dir("settings.json"), SettingsFilePath(o));
  // Unlike --seed or --levels, --setting may be repeated. The overrides keep the order given, and
  // a value with an equals sign of its own, x=y, stays whole.
  EXPECT_EQ((std::vector<std::string>{"saveLibraryName=x=y", "a=b"}), o.settingOverrides);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(1280, o.windowWidth);
  EXPECT_EQ(720, o.windowHeight);
  EXPECT_TRUE(o.silentAudio);

  CommandLineResult screens =
      Parse({"--language", "de_AT", "--screenshot", "/tmp/a.png", "--screenshot-at", "lost"});
  ASSERT_FALSE(screens.exitCode) << screens.error;
  // The flag keeps the code as typed, capitals included; LanguageCodeOfLocale would turn the same
  // locale into de_at.
  EXPECT_EQ("de_AT", screens.options.language);
  EXPECT_EQ("lost", screens.options.screenshotAt);

  // The joined form --name=value has to give the same result as a flag and its value in two
  // arguments.
  CommandLineResult equals = Parse({"--seed=7", "--log-level=error"});
  ASSERT_FALSE(equals.exitCode) << equals.error;
  EXPECT_EQ(7, equals.options.seed);
  EXPECT_EQ(Engine::LogLevel::Error, equals.options.logLevel);
}

TEST_F(CommandLineTest, HelpAndVersionStopWithSuccessAndText) {
  CommandLineResult help = Parse({"--help"});
  EXPECT_EQ(kExitOk, help.exitCode);
  EXPECT_EQ("", help.error);
  for (const char* flag : {"--headless", "--autoplay", "--levels", "--report", "--assets", "--data-dir",
                           "--seed", "--log-level", "--frames", "--max-frames", "--settings", "--setting",
                           "--screenshot", "--window", "--fullscreen", "--audio", "--version"})
    EXPECT_NE(std::string::npos, help.output.find(flag)) << flag << " missing from:\n" << help.output;

  CommandLineResult version = Parse({"--version"});
  EXPECT_EQ(kExitOk, version.exitCode);
  // Only a dot is looked for, so a new version number does not break the test.
  EXPECT_NE(std::string::npos, version.output.find('.')) << version.output;
}

TEST_F(CommandLineTest, UnknownFlagsAndBadValuesExitWithCodeTwoAndSayWhat) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;  // text the message must contain
  };
  // Each row has to fail for its own reason. 99999999999 is a well-formed number but more than a
  // 32-bit int can hold (2147483647), and a repeated flag is refused even when its values agree,
  // as with --seed 1 three times. The rows count on /no/such being absent and /tmp being a folder.
  const Case cases[] = {
      {{"--no-such-flag"}, "--no-such-flag"},
      {{"stray"}, "stray"},
      {{"--seed", "abc"}, "--seed"},
      {{"--seed", "99999999999"}, "--seed"},
      {{"--seed"}, "--seed"},
      {{"--log-level", "debug"}, "debug"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--frames", "many"}, "--frames"},
      {{"--max-frames", "0"}, "--max-frames"},
      {{"--assets", "/no/such/folder"}, "/no/such/folder"},
      {{"--settings", "/no/such/file.json"}, "/no/such/file.json"},
      {{"--setting", "novalue"}, "NAME=VALUE"},
      {{"--setting", "=x"}, "NAME=VALUE"},
      {{"--headless=yes-please"}, "--headless takes no value"},
      {{"--autoplay=1x"}, "--autoplay takes no value"},
      {{"--levels", "0"}, "--levels"},
      {{"--levels", "two"}, "--levels"},
      {{"--levels"}, "--levels"},
      {{"--report", "/no/such/folder/report.json"}, "/no/such/folder"},
      {{"--report", "/tmp"}, "is a folder"},
      {{"--report"}, "--report"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--levels", "1", "--levels", "2"}, "--levels was given 2 times"},
      {{"--seed", "1", "--seed", "1", "--seed", "1"}, "--seed was given 3 times"},
      {{"--data-dir", "a", "--data-dir", "b"}, "--data-dir was given 2 times"},
      {{"--seed", " "}, "--seed"},
      {{"--window", "540"}, "WIDTHxHEIGHT"},
      {{"--window", "0x960"}, "WIDTHxHEIGHT"},
      {{"--window", "540x"}, "WIDTHxHEIGHT"},
      {{"--window", "x960"}, "WIDTHxHEIGHT"},
      {{"--window", "9000x960"}, "WIDTHxHEIGHT"},
      {{"--window", "-5x960"}, "WIDTHxHEIGHT"},
      {{"--window", "54 0x960"}, "WIDTHxHEIGHT"},
      {{"--screenshot", "/no/such/folder/a.png"}, "/no/such/folder"},
      {{"--screenshot", "/tmp"}, "is a folder"},
      {{"--screenshot", "-"}, "--screenshot"},
      {{"--audio", "openal"}, "openal"},
      {{"--audio"}, "--audio"},
      {{"--screenshot-at", "won"}, "--screenshot"},
      {{"--screenshot", "/tmp/a.png", "--screenshot-at", "soon"}, "soon"},
      {{"--language", "1x"}, "language code"},
      {{"--language", "C"}, "language code"},
      {{"--language", "de.UTF-8"}, "language code"},
      {{"--language", ""}, "language code"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    CommandLineResult r = Parse(c.args);
    EXPECT_EQ(kExitUsageError, r.exitCode);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix; without the 0, the text would be accepted anywhere in the message.
    EXPECT_EQ(0u, r.error.rfind("galeway: ", 0)) << r.error;
    EXPECT_NE(std::string::npos, r.error.find(c.mentions)) << r.error;
    EXPECT_NE(std::string::npos, r.error.find("--help")) << r.error;
  }
}

// The code is the part before the dot, in lower case and with an underscore for a hyphen: pt-BR
// gives pt_br and de_AT.UTF-8@euro gives de_at. C, POSIX, a single letter, a leading digit or a
// space inside give an empty code.
TEST(LanguageCodeOfLocale, NamesTheLanguageOfALocaleAndNoneForThePlainOnes) {
  struct Case {
    const char* locale;
    const char* code;
  };
  // Each entry spells out Case because a bare braced list gives the compiler no element type to
  // deduce.
  for (const Case& c :
       {Case{"de_DE.UTF-8", "de_de"}, Case{"en_US", "en_us"}, Case{"fr", "fr"}, Case{"pt-BR", "pt_br"},
        Case{"de_AT.UTF-8@euro", "de_at"}, Case{"C", ""}, Case{"C.UTF-8", ""}, Case{"POSIX", ""},
        Case{"", ""}, Case{"x", ""}, Case{"1de", ""}, Case{"de DE", ""}}) {
    EXPECT_EQ(c.code, LanguageCodeOfLocale(c.locale)) << c.locale;
  }
}

TEST_F(CommandLineTest, PictureSizeIsPortraitByDefaultAndTakesWidthThenHeight) {
  CommandLineResult plain = Parse({});
  ASSERT_FALSE(plain.exitCode) << plain.error;
  EXPECT_EQ("", plain.options.screenshotPath);
  EXPECT_EQ(540, plain.options.windowWidth);
  EXPECT_EQ(960, plain.options.windowHeight);
  // The picture's name has no folder part, so the check that refuses a missing folder must let it
  // through.
  CommandLineResult r = Parse({"--screenshot", "race.png", "--window", "1280x720"});
  ASSERT_FALSE(r.exitCode) << r.error;
  EXPECT_EQ("race.png", r.options.screenshotPath);
  EXPECT_EQ(1280, r.options.windowWidth);
  EXPECT_EQ(720, r.options.windowHeight);
}

TEST_F(CommandLineTest, SpacesAroundANumberAreTakenAlikeOnEitherSideAndStandardOutputIsAReportPath) {
  for (const char* text : {" 5", "5 ", " 5 ", "\t5"}) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    // Both flags get the same text, so a difference between their number readers would show. The C
    // library's readers skip leading blanks but stop at trailing ones, which makes "5 " the
    // telling case.
    CommandLineResult r = Parse({"--seed", text, "--levels", text});
    ASSERT_FALSE(r.exitCode) << r.error;
    EXPECT_EQ(5, r.options.seed);
    EXPECT_EQ(5, r.options.levels);
  }
  // A dash is a valid target for the report, though the table above has --screenshot refuse it.
  CommandLineResult r = Parse({"--report", "-"});
  ASSERT_FALSE(r.exitCode) << r.error;
  EXPECT_EQ("-", r.options.reportPath);
}

}  // namespace
}  // namespace GalewayApp
