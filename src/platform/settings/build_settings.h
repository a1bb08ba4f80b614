#pragma once
// Settings supplied with a build: read from the settings file shipped with the assets, replaceable
// by name from the command line. Secret values (the save cipher's key and IV, the ad SDK key, ad
// unit ids and app tokens) are never logged, not even in error messages.

#include <array>
#include <cstddef>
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
  // Optional; the ad network's and attribution service's identifiers (empty when not given).
  static constexpr std::string_view kAdSdkKey = "adSdkKey";  // 86 letters, digits, '-' or '_'
  static constexpr std::string_view kInterstitialAdUnitId = "interstitialAdUnitId";
  static constexpr std::string_view kRewardedAdUnitId = "rewardedAdUnitId";
  static constexpr std::string_view kAttributionAndroidToken = "attributionAndroidToken";
  static constexpr std::string_view kAttributionIosToken = "attributionIosToken";
  // Optional; how the local stand-ins of the outside services behave (defaults in LocalServices).
  static constexpr std::string_view kServiceLatency = "serviceLatency";        // seconds, >= 0
  static constexpr std::string_view kAdLoadLatency = "adLoadLatency";          // seconds, >= 0
  static constexpr std::string_view kAdFillRate = "adFillRate";                // 0..1
  static constexpr std::string_view kAdDisplayFailRate = "adDisplayFailRate";  // 0..1
  static constexpr std::string_view kAdShowSeconds = "adShowSeconds";          // seconds, > 0
  static constexpr std::string_view kServiceSeed = "serviceSeed";              // integer
  static constexpr std::string_view kSocialInit = "socialInit";                // "success" or "failure"
  static constexpr std::string_view kReviewOutcome =
      "reviewOutcome";  // "success", "requestError", "launchError"
  static constexpr std::string_view kAnalyticsFileLimit = "analyticsFileLimit";  // bytes, >= 1024

  static constexpr std::size_t kAdSdkKeyLength = 86;

  enum class ReviewOutcome : std::uint8_t { Success, RequestError, LaunchError };
  struct LocalServices {
    float serviceLatency = 0.5f;
    float adLoadLatency = 1.0f;
    float adFillRate = 0.9f;
    float adDisplayFailRate = 0.0f;
    float adShowSeconds = 5.0f;
    std::int32_t serviceSeed = 1;
    bool socialInitSucceeds = true;
    ReviewOutcome reviewOutcome = ReviewOutcome::Success;
    std::uint64_t analyticsFileLimit = 1u << 20;
  };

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

  const std::string& AdSdkKey() const { return _adSdkKey; }
  const std::string& InterstitialAdUnitId() const { return _interstitialAdUnitId; }
  const std::string& RewardedAdUnitId() const { return _rewardedAdUnitId; }
  const std::string& AttributionAndroidToken() const { return _attributionAndroidToken; }
  const std::string& AttributionIosToken() const { return _attributionIosToken; }
  const LocalServices& Services() const { return _services; }

  // The settings in force for this run; null until SetCurrent is called.
  static const BuildSettings* Current();
  static void SetCurrent(std::optional<BuildSettings> settings);

 private:
  BuildSettings() = default;
  bool Set(std::string_view name, std::string_view value, std::string_view source);

  Block _saveKey{};
  Block _saveIv{};
  std::string _saveLibraryName;
  std::string _adSdkKey;
  std::string _interstitialAdUnitId;
  std::string _rewardedAdUnitId;
  std::string _attributionAndroidToken;
  std::string _attributionIosToken;
  LocalServices _services;
};

}  // namespace Engine
