// Parses command lines made of arbitrary bytes: the input split at NUL bytes gives the arguments.
// Whatever the parser accepts must be a consistent set of options.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"galeway"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(std::move(current));
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (size > 0) args.push_back(std::move(current));
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);

  GalewayApp::CommandLineResult result =
      GalewayApp::ParseCommandLine(static_cast<int>(args.size()), argv.data(), "assets");
  if (result.exitCode) {
    // A stop is either a clean one with output or a usage error with a message.
    if (*result.exitCode == GalewayApp::kExitUsageError && result.error.empty()) std::abort();
    if (*result.exitCode == GalewayApp::kExitOk && result.output.empty()) std::abort();
    return 0;
  }
  const GalewayApp::CommandLineOptions& options = result.options;
  if (options.levels && *options.levels <= 0) std::abort();
  if (options.maxFrames && *options.maxFrames <= 0) std::abort();
  if (options.frames && *options.frames < 0) std::abort();
  if (options.assetsPath.empty()) std::abort();
  for (const std::string& entry : options.settingOverrides)
    if (entry.find('=') == std::string::npos) std::abort();
  (void)GalewayApp::SettingsFilePath(options);
  return 0;
}
