// The analytics events file: whole lines only after a kill, a torn last line skipped, a bounded size,
// and a disk that fails without stopping anything.

#include "platform/services/events_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log/log_sinks.h"
#include "support/temp_dir.h"

namespace Engine {
namespace {

// Appending creates the file if it is absent, and no newline is added, so a caller can leave an
// unfinished line.
void AppendText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

TEST(EventsFile, EventsReadBackWithTheirFieldsInOrder) {
  GalewayTesting::TempDir dir("events");
  const std::string path = dir.Path("events.jsonl");
  {
    EventsFile file(path, 1 << 20);
    file.Append("game_start", {}, 11);
    file.Append("level \"1\"", {{"level", 1}, {"attempt", -2}}, 12);
    // Nothing reaches the disk before a flush.
    EXPECT_FALSE(std::filesystem::exists(path));
    file.FlushAndWait();
  }
  // Starts at a value Read cannot report, so the zero below must have been written by it.
  int skipped = -1;
  std::vector<AnalyticsEvent> events = EventsFile::Read(path, &skipped);
  EXPECT_EQ(0, skipped);
  ASSERT_EQ(2u, events.size());
  EXPECT_EQ("game_start", events[0].name);
  EXPECT_TRUE(events[0].fields.empty());
  EXPECT_EQ(11, events[0].stamp);
  EXPECT_EQ("level \"1\"", events[1].name);
  // The fields were given as level, attempt and come back as attempt, level, so the order this
  // test relies on is by name and not by insertion.
  EXPECT_EQ((std::vector<std::pair<std::string, std::int64_t>>{{"attempt", -2}, {"level", 1}}),
            events[1].fields);
  EXPECT_EQ(12, events[1].stamp);
}

TEST(EventsFile, ATornLastLineIsSkippedWhenReadAndDroppedBeforeTheNextWrite) {
  GalewayTesting::TempDir dir("events");
  const std::string path = dir.Path("events.jsonl");
  {
    // Nothing in this block flushes, so the two events read below must reach the disk by the time
    // the destructor has finished.
    EventsFile file(path, 1 << 20);
    file.Append("level_start", {{"level", 1}}, 1);
    file.Append("level_fail", {{"level", 1}}, 2);
  }
  // A kill in the middle of a write leaves part of a line.
  AppendText(path, "{\"name\":\"level_st");
  int skipped = 0;
  ASSERT_EQ(2u, EventsFile::Read(path, &skipped).size());
  EXPECT_EQ(1, skipped);

  {
    // The fragment has no newline, so writing straight after it would join the new event to it and
    // lose both. Three events with none skipped show that the fragment was removed first.
    EventsFile file(path, 1 << 20);
    file.Append("level_start", {{"level", 1}}, 3);
  }
  std::vector<AnalyticsEvent> events = EventsFile::Read(path, &skipped);
  EXPECT_EQ(0, skipped);
  ASSERT_EQ(3u, events.size());
  EXPECT_EQ(3, events[2].stamp);
}

TEST(EventsFile, AFullFileMovesAsideSoTheTwoStayUnderTwiceTheLimit) {
  GalewayTesting::TempDir dir("events");
  const std::string path = dir.Path("events.jsonl");
  constexpr std::uint64_t kLimit = 2048;
  EventsFile file(path, kLimit);
  int written = 0;
  // Writes 300 events numbered from 0. At roughly 50 bytes a line that is about 15 KB against a
  // limit of 2 KB, so the file has to move aside several times. The size is checked after each
  // flush, not just at the end.
  for (int flush = 0; flush < 60; ++flush) {
    for (int i = 0; i < 5; ++i) file.Append("level_start", {{"level", written++}}, 7);
    file.FlushAndWait();
    EXPECT_LE(std::filesystem::file_size(path), kLimit);
  }
  ASSERT_TRUE(std::filesystem::exists(path + ".1"));
  EXPECT_LE(std::filesystem::file_size(path + ".1"), kLimit);
  // Only one older file is kept, so each move replaces the previous one and the oldest events are
  // lost.
  EXPECT_FALSE(std::filesystem::exists(path + ".2"));
  // The newest events are in the current file, the ones before them in the older one, none torn.
  int skipped = 0;
  std::vector<AnalyticsEvent> older = EventsFile::Read(path + ".1", &skipped);
  EXPECT_EQ(0, skipped);
  std::vector<AnalyticsEvent> newer = EventsFile::Read(path, &skipped);
  EXPECT_EQ(0, skipped);
  ASSERT_FALSE(newer.empty());
  ASSERT_FALSE(older.empty());
  // The counter has already passed the last event: after 300 appends the newest is 299. The next
  // check asks for no gap between the files, so if the current one began at 280, the older one
  // would have to end at 279.
  EXPECT_EQ(written - 1, newer.back().fields[0].second);
  EXPECT_EQ(newer.front().fields[0].second - 1, older.back().fields[0].second);
}

TEST(EventsFile, AFileThatCannotBeWrittenIsSaidOnceAndNothingElseHappens) {
  GalewayTesting::TempDir dir("events");
  const std::string path = dir.Path("missing/folder/events.jsonl");
  // Declared before the events file so that it is destroyed after it and is still there during
  // that destructor.
  CaptureLogSink log;
  EventsFile file(path, 1 << 20);
  file.Append("game_start", {}, 1);
  file.FlushAndWait();
  file.Append("game_end", {}, 2);
  file.FlushAndWait();
  file.Append("game_end", {}, 3);
  file.Flush();
  // Three events were appended and flushed, yet a single warning naming the path is expected:
  // later failures stay silent.
  ASSERT_EQ(1u, log.Lines().size());
  EXPECT_EQ(LogLevel::Warning, log.Lines()[0].level);
  EXPECT_NE(std::string::npos, log.Lines()[0].message.find(path));
}

TEST(EventsFile, ReadingSkipsLinesThatAreNotEvents) {
  GalewayTesting::TempDir dir("events");
  const std::string path = dir.Path("events.jsonl");
  AppendText(path,
             "{\"name\":\"a\",\"fields\":{},\"stamp\":1}\n"
             "not json\n"
             "{\"name\":\"b\",\"fields\":{\"x\":\"text\"},\"stamp\":2}\n"
             "{\"name\":\"c\",\"stamp\":3}\n"
             "{\"name\":\"d\",\"fields\":{\"x\":4},\"stamp\":4}\n");
  // The two kept events are the first and the last line. The three between them fail differently:
  // one is not JSON, one has a text value where a number belongs, and one has no fields at all.
  int skipped = 0;
  std::vector<AnalyticsEvent> events = EventsFile::Read(path, &skipped);
  ASSERT_EQ(2u, events.size());
  EXPECT_EQ("a", events[0].name);
  EXPECT_EQ("d", events[1].name);
  EXPECT_EQ(3, skipped);
  // A file that does not exist reads as no events, and the count left at 3 by the previous call
  // must be reset to 0.
  EXPECT_TRUE(EventsFile::Read(dir.Path("none.jsonl"), &skipped).empty());
  EXPECT_EQ(0, skipped);
}

}  // namespace
}  // namespace Engine
