/*
 * Parses build settings from JSON text and from disk, overrides them by name, and publishes them
 * through a process-wide slot. A refused input comes back as an empty optional from the parser or
 * as false from ApplyOverrides, and the reason goes to the log. A CaptureLogSink therefore has to
 * be alive before the call whose message is checked. The tables of bad input also fix the exact
 * wording, so a changed message has to be changed here too. Messages name the setting and where it
 * came from, while the value itself stays out of them.
 */
#include "platform/settings/build_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/log/log_sinks.h"

namespace Engine {
namespace {

// The letters appear in both cases, so one key covers both, and the doubled digits make each byte
// easy to recognise: "00", "11", "22" up to "fF".
constexpr const char* kKey = "00112233445566778899aAbBcCdDeEfF";
constexpr const char* kIv = "0f0e0d0c0b0a09080706050403020100";

// Values go into the text as they are, so a string has to bring its own quotes. That lets a case
// pass a bare 12 and get a JSON number. The trailing otherTool entry puts an unknown name into
// each text built here, so a successful parse also shows that such names are tolerated.
std::string Json(std::string_view key, std::string_view iv, std::string_view library) {
  return std::string("{\"saveKey\": ") + std::string(key) + ", \"saveIv\": " + std::string(iv) +
         ", \"saveLibraryName\": " + std::string(library) + ", \"otherTool\": 5}";
}

TEST(BuildSettings, DecodesHexInEitherCaseAndIgnoresOtherSettings) {
  auto settings = BuildSettings::Parse(
      Json("\"" + std::string(kKey) + "\"", "\"" + std::string(kIv) + "\"", "\"Game, Version=0.0.0.0\""),
      "'test.json'");
  ASSERT_TRUE(settings);
  BuildSettings::Block key = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                              0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  // The first pair of digits is the first byte. The values count down from 15, so a decoder that
  // filled the block from the back would be caught.
  BuildSettings::Block iv = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  EXPECT_EQ(key, settings->SaveKey());
  EXPECT_EQ(iv, settings->SaveIv());
  EXPECT_EQ("Game, Version=0.0.0.0", settings->SaveLibraryName());
}

TEST(BuildSettings, ShippedFileLoads) {
  // The sink has to exist before LoadFile runs. The check on it wants no line at all, so even a
  // warning about the shipped file fails the test.
  CaptureLogSink log;
  auto settings =
      BuildSettings::LoadFile(std::string(GALEWAY_SOURCE_DIR "/assets/settings/build_settings.json"));
  ASSERT_TRUE(settings);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ("Galeway, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null", settings->SaveLibraryName());
  // Equal blocks would mean that one value had been entered for both settings.
  EXPECT_NE(settings->SaveKey(), settings->SaveIv());
  EXPECT_EQ(BuildSettings::kAdSdkKeyLength, settings->AdSdkKey().size());
  EXPECT_FALSE(settings->InterstitialAdUnitId().empty());
  EXPECT_NE(settings->InterstitialAdUnitId(), settings->RewardedAdUnitId());
  EXPECT_FALSE(settings->AttributionAndroidToken().empty());
  EXPECT_FALSE(settings->AttributionIosToken().empty());
}

TEST(BuildSettings, BadInputNamesTheSourceAndTheSettingButNeverTheValue) {
  const std::string secret = "\"5ec4e75ec4e75ec4e75ec4e75ec4e7\"";  // 30 digits: too short
  const std::string key = "\"" + std::string(kKey) + "\"";
  const std::string iv = "\"" + std::string(kIv) + "\"";
  struct Case {
    const char* name;
    std::string json;
    std::string message;
  };
  // Each row breaks one thing, and the quoted 'f.json' comes from the source argument rather than
  // from the JSON. The IV that is too long has 33 digits. The one that is not hex has exactly 32
  // characters, so its length passes and the g alone must cause the refusal.
  const Case cases[] = {
      {"broken JSON", "{\"saveKey\": \"5ec4e75ec4e7", "Build settings in 'f.json' are not valid JSON."},
      {"not an object", "[1, 2]", "Build settings in 'f.json' are not a JSON object."},
      {"key missing", "{\"saveIv\": " + iv + ", \"saveLibraryName\": \"L\"}",
       "Build setting 'saveKey' is missing in 'f.json'."},
      {"library missing", "{\"saveKey\": " + key + ", \"saveIv\": " + iv + "}",
       "Build setting 'saveLibraryName' is missing in 'f.json'."},
      {"key too short", Json(secret, iv, "\"L\""),
       "Build setting 'saveKey' in 'f.json' must be 32 hexadecimal digits."},
      {"iv too long", Json(key, "\"" + std::string(kIv) + "0\"", "\"L\""),
       "Build setting 'saveIv' in 'f.json' must be 32 hexadecimal digits."},
      {"iv not hex", Json(key, "\"0f0e0d0c0b0a09080706050403020g00\"", "\"L\""),
       "Build setting 'saveIv' in 'f.json' must be 32 hexadecimal digits."},
      {"key a number", Json("12", iv, "\"L\""), "Build setting 'saveKey' in 'f.json' must be a string."},
      {"library empty", Json(key, iv, "\"\""),
       "Build setting 'saveLibraryName' in 'f.json' must not be empty."},
  };
  for (const auto& c : cases) {
    // The index comes from the address of c, which works because the loop takes a reference. A
    // copy would lie outside the array and give a meaningless number.
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    // A new sink for each case keeps the count below at the lines of this case alone.
    CaptureLogSink log;
    EXPECT_FALSE(BuildSettings::Parse(c.json, "'f.json'")) << c.name;
    ASSERT_EQ(1u, log.Lines().size()) << c.name;
    EXPECT_EQ(LogLevel::Error, log.Lines()[0].level) << c.name;
    EXPECT_EQ(c.message, log.Lines()[0].message) << c.name;
    // This fragment is in the broken JSON and in the short key, so a message that quoted either
    // input would be caught here.
    EXPECT_EQ(std::string::npos, log.Lines()[0].message.find("5ec4e7")) << c.name;
  }
}

TEST(BuildSettings, MissingFileIsNamed) {
  CaptureLogSink log;
  EXPECT_FALSE(BuildSettings::LoadFile("/nonexistent/settings.json"));
  EXPECT_TRUE(log.Contains("Could not open build settings file '/nonexistent/settings.json'."));
}

TEST(BuildSettings, OverridesApplyAllOrNone) {
  auto settings = BuildSettings::Parse(
      Json("\"" + std::string(kKey) + "\"", "\"" + std::string(kIv) + "\"", "\"L\""), "'f.json'");
  ASSERT_TRUE(settings);
  // A copy, because ApplyOverrides changes the object in place and the old values are needed for
  // comparison.
  auto before = *settings;
  {
    CaptureLogSink log;
    // The valid saveIv comes before the bad saveKey. Storing values one by one as they are checked
    // would already have changed the IV when the key is refused.
    EXPECT_FALSE(settings->ApplyOverrides({{"saveIv", std::string(32, 'a')}, {"saveKey", "xyz"}}));
    EXPECT_TRUE(log.Contains("Build setting 'saveKey' in the command line must be 32 hexadecimal digits."));
    EXPECT_EQ(before.SaveIv(), settings->SaveIv());
  }
  {
    CaptureLogSink log;
    // An unknown name is an error here, although the parser accepts one in the file: a mistyped
    // override would otherwise have no effect and no message.
    EXPECT_FALSE(settings->ApplyOverrides({{"saveLibraryName", "M"}, {"saveKee", std::string(32, 'a')}}));
    EXPECT_TRUE(log.Contains("Unknown build setting 'saveKee' in the command line."));
    EXPECT_EQ("L", settings->SaveLibraryName());
  }
  EXPECT_TRUE(settings->ApplyOverrides({{"saveIv", std::string(32, 'a')}, {"saveLibraryName", "M"}}));
  // Two digits make one byte, so 32 times 'a' becomes sixteen bytes of 0xAA.
  BuildSettings::Block aa;
  aa.fill(0xAA);
  EXPECT_EQ(aa, settings->SaveIv());
  EXPECT_EQ(before.SaveKey(), settings->SaveKey());
  EXPECT_EQ("M", settings->SaveLibraryName());
}

TEST(BuildSettings, ServiceSettingsAreReadFromTheFileAndOverriddenByName) {
  const std::string key(86, 'k');
  std::string json = Json("\"" + std::string(kKey) + "\"", "\"" + std::string(kIv) + "\"", "\"L\"");
  // Takes off the closing brace so that more settings can be appended; the next statement puts it
  // back.
  json.pop_back();
  // The rate is a JSON string, not a number, so it goes through a conversion from text just as a
  // command line value does.
  json += ", \"adSdkKey\": \"" + key + "\", \"adFillRate\": \"0.25\", \"reviewOutcome\": \"launchError\"}";
  auto settings = BuildSettings::Parse(json, "'f.json'");
  ASSERT_TRUE(settings);
  EXPECT_EQ(key, settings->AdSdkKey());
  EXPECT_FLOAT_EQ(0.25f, settings->Services().adFillRate);
  EXPECT_EQ(BuildSettings::ReviewOutcome::LaunchError, settings->Services().reviewOutcome);
  // Untouched ones keep their defaults.
  EXPECT_FLOAT_EQ(BuildSettings::LocalServices{}.adLoadLatency, settings->Services().adLoadLatency);

  // Covers one override of each kind: seconds, a negative whole number, a success or failure word
  // that ends up as a bool, an enum word, a byte count and plain text.
  EXPECT_TRUE(settings->ApplyOverrides({{"adLoadLatency", "2.5"},
                                        {"serviceSeed", "-7"},
                                        {"socialInit", "failure"},
                                        {"reviewOutcome", "requestError"},
                                        {"analyticsFileLimit", "4096"},
                                        {"rewardedAdUnitId", "unit-r"}}));
  EXPECT_FLOAT_EQ(2.5f, settings->Services().adLoadLatency);
  EXPECT_EQ(-7, settings->Services().serviceSeed);
  EXPECT_FALSE(settings->Services().socialInitSucceeds);
  EXPECT_EQ(BuildSettings::ReviewOutcome::RequestError, settings->Services().reviewOutcome);
  EXPECT_EQ(4096u, settings->Services().analyticsFileLimit);
  EXPECT_EQ("unit-r", settings->RewardedAdUnitId());
}

TEST(BuildSettings, BadServiceSettingsAreRefusedWithoutQuotingTheValue) {
  auto settings = BuildSettings::Parse(
      Json("\"" + std::string(kKey) + "\"", "\"" + std::string(kIv) + "\"", "\"L\""), "'f.json'");
  ASSERT_TRUE(settings);
  struct Case {
    const char* name;
    std::string value;
    const char* message;
  };
  // The values sit close to the limits. The first key is one character short; the second has the
  // full 86, so the '!' alone is at fault. Zero is refused for adShowSeconds, while the range
  // named for adLoadLatency includes it. 1023 is one below the smallest file limit.
  const Case cases[] = {
      {"adSdkKey", std::string(85, 'k'), "must be 86 letters, digits, '-' or '_'."},
      {"adSdkKey", std::string(85, 'k') + "!", "must be 86 letters, digits, '-' or '_'."},
      {"adFillRate", "1.5", "must be a number from 0 to 1."},
      {"adDisplayFailRate", "-0.1", "must be a number from 0 to 1."},
      {"adFillRate", "half", "must be a number from 0 to 1."},
      {"adLoadLatency", "-1", "must be a number of seconds from 0 to 3600."},
      {"adShowSeconds", "0", "must be a number of seconds from 0 to 3600, above 0."},
      {"serviceLatency", "nan", "must be a number of seconds from 0 to 3600."},
      {"serviceSeed", "1.5", "must be a whole number."},
      {"analyticsFileLimit", "1023", "must be a number of bytes of at least 1024."},
      {"socialInit", "maybe", "must be \"success\" or \"failure\"."},
      {"reviewOutcome", "never", "must be \"success\", \"requestError\" or \"launchError\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    CaptureLogSink log;
    EXPECT_FALSE(settings->ApplyOverrides({{c.name, c.value}}));
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ(std::string("Build setting '") + c.name + "' in the command line " + c.message,
              log.Lines()[0].message);
    // Short values ("0") could be part of the fixed text; the long ones stand for secrets.
    if (c.value.size() > 4) {
      // Reached for values of five characters or more: the two keys, "maybe" and "never".
      EXPECT_EQ(std::string::npos, log.Lines()[0].message.find(c.value));
    }
  }
  // adFillRate was refused twice above, so it must still hold its default. Exact comparison is
  // fine because both sides are the same unprocessed constant.
  EXPECT_EQ(BuildSettings::LocalServices{}.adFillRate, settings->Services().adFillRate);
}

TEST(BuildSettings, CurrentIsWhatWasLastSet) {
  auto settings = BuildSettings::Parse(
      Json("\"" + std::string(kKey) + "\"", "\"" + std::string(kIv) + "\"", "\"L\""), "'f.json'");
  BuildSettings::SetCurrent(settings);
  ASSERT_NE(nullptr, BuildSettings::Current());
  EXPECT_EQ("L", BuildSettings::Current()->SaveLibraryName());
  // An empty optional clears the slot, which also keeps these settings from reaching later tests
  // in the same process.
  BuildSettings::SetCurrent(std::nullopt);
  EXPECT_EQ(nullptr, BuildSettings::Current());
}

}  // namespace
}  // namespace Engine
