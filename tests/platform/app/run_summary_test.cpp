/*
 * Checks that the run summary keeps its level lines in order, prints them without using them up,
 * and drops them together with the not-saved flag on Begin.
 */
#include "platform/app/run_summary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace Engine {
namespace {

// Lets Print write to a temporary file and reads that back from its start, so tests can compare
// the exact text.
std::string Printed() {
  std::FILE* out = std::tmpfile();
  EXPECT_TRUE(RunSummary::Print(out));
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

TEST(RunSummaryTest, PrintsTheLinesInOrderAsOftenAsAskedAndBeginForgetsThem) {
  RunSummary::Begin();
  EXPECT_EQ("", Printed());
  RunSummary::AddLevel("level 1: won");
  RunSummary::AddLevel("level 2: lost");
  EXPECT_EQ("level 1: won\nlevel 2: lost\n", Printed());
  RunSummary::AddLevel("level 2: won");
  EXPECT_EQ("level 1: won\nlevel 2: lost\nlevel 2: won\n", Printed());
  EXPECT_EQ(3, RunSummary::LevelCount());
  RunSummary::SetProgressNotSaved();
  EXPECT_TRUE(RunSummary::ProgressNotSaved());

  RunSummary::Begin();
  EXPECT_EQ("", Printed());
  EXPECT_EQ(0, RunSummary::LevelCount());
  EXPECT_FALSE(RunSummary::ProgressNotSaved());
}

}  // namespace
}  // namespace Engine
