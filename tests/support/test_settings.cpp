/*
 * Puts the three values into a JSON text and has BuildSettings parse it, turning a failed parse
 * into an exception.
 */
#include "support/test_settings.h"

#include <stdexcept>
#include <string>

namespace GalewayTesting {

Engine::BuildSettings TestSettings(std::string_view key, std::string_view iv, std::string_view library) {
  // The values go in unescaped, so they must hold no quotes or backslashes.
  const std::string json = "{\"saveKey\": \"" + std::string(key) + "\", \"saveIv\": \"" + std::string(iv) +
                           "\", \"saveLibraryName\": \"" + std::string(library) + "\"}";
  auto settings = Engine::BuildSettings::Parse(json, "'test'");
  if (!settings) throw std::invalid_argument("not valid build settings: " + json);
  return *settings;
}

}  // namespace GalewayTesting
