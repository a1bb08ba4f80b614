#pragma once
// The galeway command line: every flag, its default and its check live in command_line.cpp, one
// line per flag.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/log.h"

namespace GalewayApp {

// Exit codes of the executable.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the run itself failed (no bootstrap scene, frame limit)
inline constexpr int kExitUsageError =
    2;  // unknown flag or bad value, no display for the window, a refused replay

// The random stream's seed when --seed is not given, so a plain run repeats.
inline constexpr std::int32_t kDefaultSeed = 0;

struct CommandLineOptions {
  bool headless = false;
  bool autoplay = false;             // a bot plays in place of a person
  std::optional<int> levels;         // stop once this many levels have ended
  std::string reportPath;            // JSON Lines report of the ended levels; "-": standard output
  std::string assetsPath;            // folder of the authored data
  std::string dataDir;               // empty: the per-user default
  std::optional<std::int32_t> seed;  // unset: kDefaultSeed
  Engine::LogLevel logLevel = Engine::LogLevel::Info;
  std::optional<int> frames;                  // run this many frames, then quit the normal way
  std::optional<int> maxFrames;               // reaching this many frames without a quit is a failure
  std::string settingsPath;                   // empty: settings/build_settings.json in the assets folder
  std::vector<std::string> settingOverrides;  // NAME=VALUE, applied over the settings file
  std::string screenshotPath;                 // empty: no picture at quit
  std::string screenshotAt;                   // empty: at the end of the run; else start, race, won, lost
  int windowWidth = 540;                      // size of the window and the picture (portrait, as on a phone)
  int windowHeight = 960;
  bool fullscreen = false;
  bool silentAudio = false;     // --audio null: no sound device, even in the window
  std::string recordPath;       // empty: no recording
  std::string replayPath;       // empty: the game takes its input from the window or the bot
  std::string playerTracePath;  // empty: no trace of the player's racer
  std::string language;         // empty: the system's LANG
};

struct CommandLineResult {
  CommandLineOptions options;
  // Set when the program should stop right away: after --help or --version (kExitOk), or on a
  // usage error (kExitUsageError).
  std::optional<int> exitCode;
  std::string output;  // for standard output (help, version)
  std::string error;   // for standard error
};

// Parses argv (argv[0] is the program). Prints nothing: the caller writes output and error.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, const std::string& defaultAssetsPath);

// The language code a locale name such as "de_AT.UTF-8" asks for ("de_at"); empty for "C", "POSIX",
// an empty name or one that is not a locale name.
std::string LanguageCodeOfLocale(std::string_view locale);

// The settings file in force: the --settings path, else the one in the assets folder.
std::string SettingsFilePath(const CommandLineOptions& options);

}  // namespace GalewayApp
