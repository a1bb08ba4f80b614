/*
 * Covers message formatting, level filtering and the parsing of level names. Log is used through
 * static calls, so its minimum level is shared by the tests in the process, and a CaptureLogSink
 * must exist before the lines it is meant to see are written.
 */
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "platform/log/log_sinks.h"

namespace Engine {
namespace {

TEST(FormatMessage, FillsNumberedPlaceholdersWithEngineNumberText) {
  struct Case {
    std::string expected;
    std::string actual;
  };
  // A placeholder without a matching argument, or without a number, stays as written. A float
  // prints in short form (0.1), while 0.3f widened to double shows the digits it really holds.
  const Case cases[] = {
      {"Scene loaded in 0.1s", FormatMessage("Scene loaded in {0}s", {0.1f})},
      {"Air Time:2.5", FormatMessage("Air Time:{0}", {2.5f})},
      {"x 3 y -7", FormatMessage("x {0} y {1}", {3, -7})},
      {"True/False", FormatMessage("{0}/{1}", {true, false})},
      {"b a", FormatMessage("{1} {0}", {"a", std::string("b")})},
      {"{2} stays", FormatMessage("{2} stays", {1})},
      {"{x} {} stays", FormatMessage("{x} {} stays", {1})},
      {"0.30000001192092896", FormatMessage("{0}", {double(0.3f)})},
      {"NaN", FormatMessage("{0}", {std::nanf("")})},
      {"18446744073709551615", FormatMessage("{0}", {~0ull})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_EQ(c.expected, c.actual);
  }
}

TEST(Log, CaptureSeesLevelsInOrderAndFilterDropsLowerLevels) {
  CaptureLogSink capture;
  Log::Info("one {0}", 1);
  Log::Warning("two");
  Log::SetMinimumLevel(LogLevel::Warning);
  Log::Info("dropped");
  Log::Error("three {0}", "x");
  // Set back to Info because the level would otherwise outlive this test and drop Info lines in
  // later ones.
  Log::SetMinimumLevel(LogLevel::Info);
  std::vector<CapturedLine> expected = {
      {LogLevel::Info, "one 1"}, {LogLevel::Warning, "two"}, {LogLevel::Error, "three x"}};
  EXPECT_EQ(expected, capture.Lines());
}

TEST(Log, MessageWithoutArgumentsIsWrittenVerbatim) {
  CaptureLogSink capture;
  // With no arguments the braces are plain text, so {0} is neither filled nor removed.
  Log::Info("braces {0} kept");
  EXPECT_TRUE(capture.Contains("braces {0} kept"));
}

TEST(Log, ParsesLevelNames) {
  LogLevel level = LogLevel::Info;
  EXPECT_TRUE(TryParseLogLevel("warning", level));
  EXPECT_EQ(LogLevel::Warning, level);
  EXPECT_FALSE(TryParseLogLevel("verbose", level));
  // A failed parse leaves the output alone, so the value from the earlier success remains.
  EXPECT_EQ(LogLevel::Warning, level);
}

}  // namespace
}  // namespace Engine
