/*
 * Turns JSON text or name and value pairs into a BuildSettings object. LoadFile reads the bytes
 * and Parse picks the known names out of the JSON; Parse and ApplyOverrides both pass values as
 * text to Set, which holds the rules for each name. Set writes straight into its object, so both
 * callers fill a separate one and hand it over only once every value was accepted. Error messages
 * carry the setting's name and source but not its value. The settings in force sit in one static
 * slot.
 */
#include "platform/settings/build_settings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace Engine {
namespace {

// Files are small; anything larger is not a settings file.
constexpr std::streamsize kMaxFileBytes = 1 << 20;

// Gives 0 to 15, or -1 for any other character, so a caller must test the sign before combining
// digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads two digits a byte, high half first: "1f" gives 1 * 16 + 15 = 31. The bytes gather in a
// local block, so a bad digit near the end leaves out as it was.
bool ParseBlock(std::string_view text, BuildSettings::Block& out) {
  if (text.size() != out.size() * 2) return false;
  BuildSettings::Block block{};
  for (std::size_t i = 0; i < block.size(); ++i) {
    int high = HexDigit(text[2 * i]);
    int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    block[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  out = block;
  return true;
}

// A static inside the function is built on first use, so the slot also works when called during
// another file's static initialization.
std::optional<BuildSettings>& CurrentSlot() {
  static std::optional<BuildSettings> current;
  return current;
}

// Parse reads these in order and stops at the first that is absent or bad. A name added here also
// needs a branch in Set, which otherwise rejects it as unknown.
constexpr std::string_view kRequired[] = {BuildSettings::kSaveKey, BuildSettings::kSaveIv,
                                          BuildSettings::kSaveLibraryName};

// An absent name keeps its default. Parse ignores a JSON key found in neither table, while
// ApplyOverrides hands every name to Set and so fails on an unknown one.
constexpr std::string_view kOptional[] = {BuildSettings::kAdSdkKey,
                                          BuildSettings::kInterstitialAdUnitId,
                                          BuildSettings::kRewardedAdUnitId,
                                          BuildSettings::kAttributionAndroidToken,
                                          BuildSettings::kAttributionIosToken,
                                          BuildSettings::kServiceLatency,
                                          BuildSettings::kAdLoadLatency,
                                          BuildSettings::kAdFillRate,
                                          BuildSettings::kAdDisplayFailRate,
                                          BuildSettings::kAdShowSeconds,
                                          BuildSettings::kServiceSeed,
                                          BuildSettings::kSocialInit,
                                          BuildSettings::kReviewOutcome,
                                          BuildSettings::kAnalyticsFileLimit};

bool IsKeyToken(std::string_view text) {
  if (text.size() != BuildSettings::kAdSdkKeyLength) return false;
  for (char c : text) {
    bool ok =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// The whole text must be a number: "0.5s" stops short of the end and fails, as does empty text.
// from_chars accepts "nan", which would slip through the range tests because its comparisons are
// false, hence isfinite. Both bounds are included unless lowOpen shuts out low itself.
bool ParseFloat(std::string_view text, float low, float high, bool lowOpen, float& out) {
  float value = 0.0f;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  if (value < low || value > high || (lowOpen && value == low)) return false;
  out = value;
  return true;
}

// Both bounds are included. A value too big for Int comes back as an error instead of wrapping,
// and with an unsigned Int a minus sign is refused.
template <class Int>
bool ParseInt(std::string_view text, Int low, Int high, Int& out) {
  Int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

// Every branch that recognizes the name returns, so reaching the end means the name is unknown. A
// rejected value leaves its field unchanged.
bool BuildSettings::Set(std::string_view name, std::string_view value, std::string_view source) {
  if (name == kSaveKey || name == kSaveIv) {
    if (!ParseBlock(value, name == kSaveKey ? _saveKey : _saveIv)) {
      Log::Error("Build setting '{0}' in {1} must be 32 hexadecimal digits.", name, source);
      return false;
    }
    return true;
  }
  if (name == kSaveLibraryName) {
    if (value.empty()) {
      Log::Error("Build setting '{0}' in {1} must not be empty.", name, source);
      return false;
    }
    _saveLibraryName = value;
    return true;
  }
  if (name == kAdSdkKey) {
    // Empty text is let through as "not given", so an override can clear the key.
    if (!value.empty() && !IsKeyToken(value)) {
      Log::Error("Build setting '{0}' in {1} must be {2} letters, digits, '-' or '_'.", name, source,
                 kAdSdkKeyLength);
      return false;
    }
    _adSdkKey = value;
    return true;
  }
  // These four take any text, empty included, so they share one assignment and cannot be rejected.
  std::string* identifier = name == kInterstitialAdUnitId      ? &_interstitialAdUnitId
                            : name == kRewardedAdUnitId        ? &_rewardedAdUnitId
                            : name == kAttributionAndroidToken ? &_attributionAndroidToken
                            : name == kAttributionIosToken     ? &_attributionIosToken
                                                               : nullptr;
  if (identifier) {
    *identifier = value;
    return true;
  }
  constexpr float kMaxSeconds = 3600.0f;
  struct Seconds {
    std::string_view name;
    float* slot;
    bool positive;
  };
  // The slots point into this object, so the table is rebuilt on each call. Only adShowSeconds
  // sets positive, which makes "0" an error there but valid for the two latencies.
  const Seconds seconds[] = {{kServiceLatency, &_services.serviceLatency, false},
                             {kAdLoadLatency, &_services.adLoadLatency, false},
                             {kAdShowSeconds, &_services.adShowSeconds, true}};
  for (const Seconds& s : seconds) {
    if (name != s.name) continue;
    if (!ParseFloat(value, 0.0f, kMaxSeconds, s.positive, *s.slot)) {
      Log::Error("Build setting '{0}' in {1} must be a number of seconds from 0 to {2}{3}.", name, source,
                 kMaxSeconds, s.positive ? ", above 0" : "");
      return false;
    }
    return true;
  }
  if (name == kAdFillRate || name == kAdDisplayFailRate) {
    if (!ParseFloat(value, 0.0f, 1.0f, false,
                    name == kAdFillRate ? _services.adFillRate : _services.adDisplayFailRate)) {
      Log::Error("Build setting '{0}' in {1} must be a number from 0 to 1.", name, source);
      return false;
    }
    return true;
  }
  if (name == kServiceSeed) {
    // The bounds span the whole type, so only malformed text or overflow fails, such as
    // 2147483648.
    if (!ParseInt<std::int32_t>(value, INT32_MIN, INT32_MAX, _services.serviceSeed)) {
      Log::Error("Build setting '{0}' in {1} must be a whole number.", name, source);
      return false;
    }
    return true;
  }
  if (name == kAnalyticsFileLimit) {
    // Accepts 1024 up to 2^40, both included. The shift starts from a 64-bit 1 because 40 places
    // would not fit a 32-bit int.
    if (!ParseInt<std::uint64_t>(value, 1024, std::uint64_t{1} << 40, _services.analyticsFileLimit)) {
      Log::Error("Build setting '{0}' in {1} must be a number of bytes of at least 1024.", name, source);
      return false;
    }
    return true;
  }
  if (name == kSocialInit) {
    if (value != "success" && value != "failure") {
      Log::Error("Build setting '{0}' in {1} must be \"success\" or \"failure\".", name, source);
      return false;
    }
    _services.socialInitSucceeds = value == "success";
    return true;
  }
  if (name == kReviewOutcome) {
    if (value == "success") {
      _services.reviewOutcome = ReviewOutcome::Success;
    } else if (value == "requestError") {
      _services.reviewOutcome = ReviewOutcome::RequestError;
    } else if (value == "launchError") {
      _services.reviewOutcome = ReviewOutcome::LaunchError;
    } else {
      Log::Error("Build setting '{0}' in {1} must be \"success\", \"requestError\" or \"launchError\".", name,
                 source);
      return false;
    }
    return true;
  }
  Log::Error("Unknown build setting '{0}' in {1}.", name, source);
  return false;
}

std::optional<BuildSettings> BuildSettings::Parse(std::string_view jsonText, std::string_view sourceName) {
  // The parser's own messages quote the text near an error, which may be a secret: report the
  // position only.
  nlohmann::json root = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
  if (root.is_discarded()) {
    Log::Error("Build settings in {0} are not valid JSON.", sourceName);
    return std::nullopt;
  }
  if (!root.is_object()) {
    Log::Error("Build settings in {0} are not a JSON object.", sourceName);
    return std::nullopt;
  }
  // Filled step by step and returned only at the end; an early return drops it half filled.
  BuildSettings settings;
  for (std::string_view name : kRequired) {
    auto it = root.find(std::string(name));
    if (it == root.end()) {
      Log::Error("Build setting '{0}' is missing in {1}.", name, sourceName);
      return std::nullopt;
    }
    if (!it->is_string()) {
      Log::Error("Build setting '{0}' in {1} must be a string.", name, sourceName);
      return std::nullopt;
    }
    // Set has already logged the reason, so nothing is added here. The reference points into root,
    // which outlives the call.
    if (!settings.Set(name, it->get_ref<const std::string&>(), sourceName)) return std::nullopt;
  }
  for (std::string_view name : kOptional) {
    auto it = root.find(std::string(name));
    if (it == root.end()) continue;
    // Numbers must be quoted too: "adFillRate": "0.9" loads, while a bare 0.9 fails the whole
    // file.
    if (!it->is_string()) {
      Log::Error("Build setting '{0}' in {1} must be a string.", name, sourceName);
      return std::nullopt;
    }
    if (!settings.Set(name, it->get_ref<const std::string&>(), sourceName)) return std::nullopt;
  }
  return settings;
}

std::optional<BuildSettings> BuildSettings::LoadFile(const std::string& path) {
  std::string source = "'" + path + "'";
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("Could not open build settings file {0}.", source);
    return std::nullopt;
  }
  std::string text;
  // One byte more than the limit tells a file of exactly 1048576 bytes, which passes, from a
  // longer one, which fills the extra byte and is refused below.
  text.resize(static_cast<std::size_t>(kMaxFileBytes) + 1);
  file.read(text.data(), kMaxFileBytes + 1);
  // A file shorter than the buffer ends the read with the eof and fail bits set, which is the
  // normal case here; only the bad bit means a real read error.
  if (file.bad()) {
    Log::Error("Could not read build settings file {0}.", source);
    return std::nullopt;
  }
  if (file.gcount() > kMaxFileBytes) {
    Log::Error("Build settings file {0} is too large.", source);
    return std::nullopt;
  }
  // Cuts off the unread tail of the buffer, which still holds zero characters.
  text.resize(static_cast<std::size_t>(file.gcount()));
  return Parse(text, source);
}

// Works on a copy and moves it back after the last pair, so a failure at any pair leaves this
// object untouched.
bool BuildSettings::ApplyOverrides(const std::map<std::string, std::string>& overrides,
                                   std::string_view sourceName) {
  BuildSettings changed = *this;
  for (const auto& [name, value] : overrides)
    if (!changed.Set(name, value, sourceName)) return false;
  *this = std::move(changed);
  return true;
}

// The pointer leads into the static slot, so a later SetCurrent changes or ends the object behind
// it; fetch it again instead of keeping it.
const BuildSettings* BuildSettings::Current() {
  auto& current = CurrentSlot();
  return current ? &*current : nullptr;
}

// Passing nullopt empties the slot, and Current then returns null again.
void BuildSettings::SetCurrent(std::optional<BuildSettings> settings) { CurrentSlot() = std::move(settings); }

}  // namespace Engine
