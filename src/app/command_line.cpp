/*
 * Turns the program's arguments into a CommandLineResult, with CLI11 doing the parsing and the
 * helpers supplying checks that answer a wrong value in the program's own words. Some options are
 * bound straight to the result, while those that need a conversion or a test for presence go
 * through locals and are copied after a successful parse. A failed parse, as well as --help or
 * --version, returns early with an exit code and the text to show, since nothing is printed here.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <sstream>

#include "platform/app/application.h"

namespace GalewayApp {
namespace {

// Checks the text before CLI11 converts it, so the message says what is wanted.
CLI::Validator WholeNumber(long long min, long long max, std::string what) {
  std::string wanted =
      "expected " + what + ", a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  // The text is taken by reference and the validator attached with transform, so CLI11 goes on to
  // convert the trimmed text.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        // Spaces around a number are a quoting slip, either side alike.
        const auto first = text.find_first_not_of(" \t");
        text = first == std::string::npos ? std::string()
                                          : text.substr(first, text.find_last_not_of(" \t") - first + 1);
        long long value = 0;
        std::size_t used = 0;
        try {
          value = std::stoll(text, &used);
        } catch (const std::exception&) {
          // Text without a leading number and numbers too big for long long both throw; used = 0
          // sends them to the same message.
          used = 0;
        }
        // stoll stops at the first character that is no digit: "12abc" yields 12 with used at 2,
        // and the comparison with the length refuses it.
        if (used == 0 || used != text.size() || value < min || value > max)
          return wanted + ", got \"" + text + "\"";
        return {};
      },
      "N");
}

// The report is written as levels end; a folder that is missing would only show after the first one.
std::string CheckReportPath(const std::string& text) {
  namespace fs = std::filesystem;
  if (text.empty()) return "expected a file path, got an empty text";
  // A dash means standard output, so there is no folder to look for. Options that need a real file
  // refuse it before they call this.
  if (text == "-") return {};
  fs::path path(text);
  // With an error code is_directory does not throw; a path that cannot be examined counts as not
  // being a folder.
  std::error_code error;
  if (fs::is_directory(path, error)) return "expected a file path, \"" + text + "\" is a folder";
  fs::path parent = path.parent_path();
  // A bare file name has an empty parent, which means the current folder, and passes.
  if (!parent.empty() && !fs::is_directory(parent, error))
    return "expected a file in an existing folder, the folder \"" + parent.string() + "\" does not exist";
  return {};
}

// WIDTHxHEIGHT, each side 1..8192.
std::string ParseWindowSize(const std::string& text, int& width, int& height) {
  std::string wanted =
      "expected WIDTHxHEIGHT with each side from 1 to 8192, e.g. 540x960, got \"" + text + "\"";
  std::size_t x = text.find('x');
  // Both sides must have at least one character, because stoi throws on an empty text. A second x,
  // as in "5x6x7", ends up in the right side and fails the digit test.
  if (x == std::string::npos || x == 0 || x + 1 == text.size()) return wanted;
  auto side = [](const std::string& digits, int& out) {
    // Four digits at most keeps stoi from overflowing.
    if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(digits);
    return out >= 1 && out <= 8192;
  };
  if (!side(text.substr(0, x), width) || !side(text.substr(x + 1), height)) return wanted;
  return {};
}

// Only the name is required: "NAME=" passes with an empty value, and further equals signs belong
// to the value.
std::string CheckSettingOverride(const std::string& text) {
  std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return "expected NAME=VALUE, got \"" + text + "\"";
  return {};
}

std::string CheckLanguageCode(const std::string& text) {
  // LanguageCodeOfLocale cuts off an encoding or modifier, so "de.UTF-8" would pass without the
  // second test. Only the form is checked, so "fr" is accepted as well.
  if (LanguageCodeOfLocale(text).empty() || text.find_first_of(".@") != std::string::npos)
    return "expected a language code such as en or de_AT, got \"" + text + "\"";
  return {};
}

// The folder need not exist yet; an empty text is all that is refused.
std::string CheckDirectoryPath(const std::string& text) {
  if (text.empty()) return "expected a folder path, got an empty text";
  return {};
}

// CLI11 names a flag by its bare name and counts values where a person gave a flag twice; say it the
// way it is typed.
std::string UsageMessage(std::string message) {
  // The matching relies on CLI11's exact wording; a message that fits neither pattern is returned
  // unchanged. Here "headless was given a disallowed flag override" becomes "--headless takes no
  // value".
  constexpr std::string_view kOverride = " was given a disallowed flag override";
  if (auto at = message.find(kOverride); at != std::string::npos)
    return "--" + message.substr(0, at) + " takes no value";
  constexpr std::string_view kRepeated = ": At Most 1 required but received ";
  if (auto at = message.find(kRepeated); at != std::string::npos) {
    std::string name = message.substr(0, at);
    // CLI11's "--seed: At Most 1 required but received 2" becomes "--seed was given 2 times; give
    // it once", and the dashes are added only where they are lacking.
    if (name.rfind("--", 0) != 0) name = "--" + name;
    return name + " was given " + message.substr(at + kRepeated.size()) + " times; give it once";
  }
  return message;
}

}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv, const std::string& defaultAssetsPath) {
  CommandLineResult result;
  CommandLineOptions& o = result.options;
  // Set before the options are declared, because capture_default_str copies the current value into
  // the help text. The same holds for the starting values of logLevel, window and audio.
  o.assetsPath = defaultAssetsPath;
  std::int32_t seed = 0;
  int frames = 0;
  int levels = 0;
  int maxFrames = 0;
  std::string logLevel = "info";
  std::string window = "540x960";
  std::string audio = "device";

  CLI::App app{"Galeway: a downhill racing game.", "galeway"};
  app.set_version_flag("--version", std::string(Engine::Application::Version()));
  // Without disable_flag_override CLI11 would also take a value, as in --headless=false.
  app.add_flag("--headless", o.headless, "Run the frame loop without a window, at a fixed 1/60 s per frame")
      ->disable_flag_override();
  app.add_flag("--autoplay", o.autoplay, "Let a bot play the levels as a person would")
      ->disable_flag_override();
  auto* levelsOption = app.add_option("--levels", levels, "Quit after K levels have ended")
                           ->transform(WholeNumber(1, INT_MAX, "a level count"));
  app.add_option("--report", o.reportPath,
                 "Write a JSON line for every ended level to FILE as it ends (- for standard output)")
      ->check(CLI::Validator(CheckReportPath, "FILE"));
  app.add_option("--assets", o.assetsPath, "Folder of the authored data")
      ->check(CLI::ExistingDirectory)
      ->capture_default_str();
  app.add_option("--data-dir", o.dataDir,
                 "Folder for saved progress (default: $XDG_DATA_HOME/galeway or ~/.local/share/galeway)")
      ->check(CLI::Validator(CheckDirectoryPath, "DIR"));
  auto* seedOption =
      app.add_option("--seed", seed,
                     "Seed of the game's random stream (default " + std::to_string(kDefaultSeed) + ")")
          ->transform(WholeNumber(INT32_MIN, INT32_MAX, "a seed"));
  app.add_option("--log-level", logLevel, "Lowest level of log lines shown")
      ->check(CLI::IsMember({"info", "warning", "error"}))
      ->capture_default_str();
  auto* framesOption = app.add_option("--frames", frames, "Run N frames, then quit the normal way")
                           ->transform(WholeNumber(1, INT_MAX, "a frame count"));
  auto* maxFramesOption =
      app.add_option("--max-frames", maxFrames, "Fail if the game has not quit after N frames")
          ->transform(WholeNumber(1, INT_MAX, "a frame count"));
  app.add_option("--settings", o.settingsPath,
                 "Build settings file (default: settings/build_settings.json in the assets)")
      ->check(CLI::ExistingFile);
  app.add_option("--setting", o.settingOverrides, "Replace one build setting, NAME=VALUE (repeatable)")
      ->check(CLI::Validator(CheckSettingOverride, "NAME=VALUE"));

  auto* screenshotOption =
      app.add_option("--screenshot", o.screenshotPath,
                     "Write the last frame as a PNG picture to FILE at quit")
          ->check(CLI::Validator(
              [](std::string& text) {
                // The dash is refused first, since CheckReportPath would accept it as standard
                // output.
                return text == "-" ? "expected a file path, got \"-\"" : CheckReportPath(text);
              },
              "FILE"));
  // Given without --screenshot this is a usage error, because there would be no file to put the
  // picture in.
  app.add_option("--screenshot-at", o.screenshotAt,
                 "Quit the normal way, taking the picture, once this screen is shown: start, race (15 s "
                 "in), won or lost")
      ->check(CLI::IsMember({"start", "race", "won", "lost"}))
      ->needs(screenshotOption);
  app.add_flag("--fullscreen", o.fullscreen, "Open the window over the whole screen")
      ->disable_flag_override();
  app.add_option("--window", window, "Size of the window and the picture in pixels, WIDTHxHEIGHT")
      ->check(CLI::Validator(
          [](std::string& text) {
            // Only the message counts here; the sizes are read again from window after the parse,
            // which covers the default as well.
            int width = 0, height = 0;
            return ParseWindowSize(text, width, height);
          },
          "WxH"))
      ->capture_default_str();
  auto* recordOption =
      app.add_option(
             "--record", o.recordPath,
             "Write every frame's pointer input to FILE, with the seed, the game version and the levels")
          ->check(CLI::Validator(
              [](std::string& text) {
                return text == "-" ? "expected a file path, got \"-\"" : CheckReportPath(text);
              },
              "FILE"));
  app.add_option("--player-trace", o.playerTracePath,
                 "Write the player's racer's position to FILE every frame of a level, one line a frame")
      ->check(CLI::Validator(
          [](std::string& text) {
            return text == "-" ? "expected a file path, got \"-\"" : CheckReportPath(text);
          },
          "FILE"));
  // Recording and replaying in the same run is a usage error.
  app.add_option("--replay", o.replayPath, "Play the input recorded in FILE back (its seed and screen size)")
      ->check(CLI::ExistingFile)
      ->excludes(recordOption);
  app.add_option("--language", o.language,
                 "Show the texts in this language (en, de); default: the system's LANG, else English")
      ->check(CLI::Validator(CheckLanguageCode, "CODE"));
  app.add_option("--audio", audio, "Where sound goes: the sound device (silent headless), or null for none")
      ->check(CLI::IsMember({"device", "null"}))
      ->capture_default_str();

  std::ostringstream out;
  std::ostringstream err;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for --help and --version too, with a success code. exit writes their text to
    // out and the text of real errors to err, which is dropped because result.error is worded
    // below.
    int code = app.exit(e, out, err);
    result.output = out.str();
    if (code == static_cast<int>(CLI::ExitCodes::Success)) {
      result.exitCode = kExitOk;
    } else {
      result.exitCode = kExitUsageError;
      result.error = "galeway: " + UsageMessage(e.what()) + "\nRun with --help for more information.\n";
    }
    return result;
  }
  // count() tells an option that was given from the zero its local starts with, so --seed 0 sets
  // the seed while a missing --seed leaves the field as it was.
  if (seedOption->count() > 0) o.seed = seed;
  if (framesOption->count() > 0) o.frames = frames;
  if (levelsOption->count() > 0) o.levels = levels;
  if (maxFramesOption->count() > 0) o.maxFrames = maxFrames;
  ParseWindowSize(window, o.windowWidth, o.windowHeight);  // checked above
  Engine::TryParseLogLevel(logLevel, o.logLevel);          // the check above admits only the three names
  o.silentAudio = audio == "null";
  return result;
}

std::string LanguageCodeOfLocale(std::string_view locale) {
  // "de_AT.UTF-8@euro" names the language de_AT; "C" and "POSIX" name none.
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return {};
  std::string code;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Converted to unsigned because isalpha and its relatives are undefined for negative char
    // values.
    const auto c = static_cast<unsigned char>(name[i]);
    const bool letter = std::isalpha(c) != 0;
    // The first two characters must be letters; digits and separators may only follow them.
    if (i < 2 && !letter) return {};
    if (!letter && !std::isdigit(c) && c != '_' && c != '-') return {};
    // Separators and case are unified, so "de-AT" and "de_AT" both give "de_at".
    code += static_cast<char>(c == '-' ? '_' : std::tolower(c));
  }
  // A single letter gets through the loop and is turned away here.
  return code.size() >= 2 ? code : std::string();
}

// An explicit settings file wins; otherwise the path follows the assets folder, so --assets also
// changes which settings are read.
std::string SettingsFilePath(const CommandLineOptions& options) {
  if (!options.settingsPath.empty()) return options.settingsPath;
  return (std::filesystem::path(options.assetsPath) / "settings" / "build_settings.json").string();
}

}  // namespace GalewayApp
