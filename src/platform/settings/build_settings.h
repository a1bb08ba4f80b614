#pragma once
// Settings supplied with a build: read from the settings file shipped with the assets, replaceable
// by name from the command line. Secret values (the save cipher's key and IV) are never logged, not
// even in error messages.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class BuildSettings {
 public:
  using Block = std::array<std::uint8_t, 16>;

  // Setting names, as they appear in the file and on the command line.
  static constexpr std::string_view kSaveKey = "saveKey";                  // 32 hex digits
  static constexpr std::string_view kSaveIv = "saveIv";                    // 32 hex digits
  static constexpr std::string_view kSaveLibraryName = "saveLibraryName";  // non-empty text

  // Reads a settings file. Bad input logs an error naming the file and the setting, and yields nothing.
  static std::optional<BuildSettings> LoadFile(const std::string& path);
  // The same for JSON text already in memory; sourceName names its origin in messages.
  static std::optional<BuildSettings> Parse(std::string_view jsonText, std::string_view sourceName);

  // Replaces settings by name, all or none: an unknown name or a bad value logs an error naming the
  // setting and sourceName, and leaves every setting as it was.
  bool ApplyOverrides(const std::map<std::string, std::string>& overrides,
                      std::string_view sourceName = "the command line");

  // The key and initialization vector of the save file cipher.
  const Block& SaveKey() const { return _saveKey; }
  const Block& SaveIv() const { return _saveIv; }
  // Identity text of the library the saved classes belong to.
  const std::string& SaveLibraryName() const { return _saveLibraryName; }

  // The settings in force for this run; null until SetCurrent is called.
  static const BuildSettings* Current();
  static void SetCurrent(std::optional<BuildSettings> settings);

 private:
  BuildSettings() = default;
  bool Set(std::string_view name, std::string_view value, std::string_view source);

  Block _saveKey{};
  Block _saveIv{};
  std::string _saveLibraryName;
};

}  // namespace Engine
