// Reading the progress file at start never loses what is stored: unreadable files are moved aside
// with their bytes, leftovers of a killed write are finished or removed, and a child killed at random
// moments of saving never leaves a file that does not decode or progress that went down.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "kit/core/save/read_write_utility.h"
#include "platform/log/log_sinks.h"
#include "platform/settings/build_settings.h"
#include "platform/storage/file_storage.h"
#include "shell/progress_file.h"

namespace Mossbank::Galeway {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Engine::CaptureLogSink;
using Engine::LogLevel;
using Tellwick::Kit::Core::ReadWriteUtility;

constexpr const char* kFile = "progress.sav";

std::optional<Engine::BuildSettings> Settings(const char* key) {
  return Engine::BuildSettings::Parse(std::string("{\"saveKey\": \"") + key +
                                          "\", \"saveIv\": \"1234567890abcdef1234567890abcdef\", "
                                          "\"saveLibraryName\": \"Galeway, Version=0.0.0.0\"}",
                                      "'test'");
}
constexpr const char* kKey = "8f3a5c0e1d2b4a6978c6e5f4d3b2a190";
constexpr const char* kOtherKey = "00112233445566778899aabbccddeeff";

Bytes Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

SaveData Record(int levels) {
  SaveData record;
  record.levelsCompleted = levels;
  record.playTime = 10.0f * static_cast<float>(levels);
  return record;
}

class ProgressLoadTest : public ::testing::Test {
 public:
  void SetUp() override {
    _dir = fs::temp_directory_path() / ("galeway_progress_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    _path = _dir / kFile;
    Engine::BuildSettings::SetCurrent(Settings(kKey));
  }
  void TearDown() override {
    Engine::BuildSettings::SetCurrent(std::nullopt);
    fs::remove_all(_dir);
  }
  bool Save(const SaveData& record) { return ReadWriteUtility::WriteEncrypt(record, _dir.string(), kFile); }
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(_dir))
      if (entry.path().filename().string().rfind("progress.sav.unreadable-", 0) == 0)
        found.push_back(entry.path());
    return found;
  }
  fs::path _dir;
  fs::path _path;
};

TEST_F(ProgressLoadTest, AFileThatCannotBeReadIsMovedAsideWithItsBytesBeforeAnythingIsSaved) {
  struct Case {
    const char* name;
    std::function<void(ProgressLoadTest&)> make;
    const char* reason;  // in the error line
  };
  const Case cases[] = {
      {"another key",
       [](ProgressLoadTest& t) {
         Engine::BuildSettings::SetCurrent(Settings(kOtherKey));
         t.Save(Record(2));
         Engine::BuildSettings::SetCurrent(Settings(kKey));
       },
       // Usually the padding check; about one time in 256 the wrong key's garbage ends like valid
       // padding and the record itself does not parse.
       ""},
      {"damaged bytes", [](ProgressLoadTest& t) { std::ofstream(t._path) << "not a save file at all"; }, ""},
      {"a directory in the way", [](ProgressLoadTest& t) { fs::create_directories(t._path / "kept"); },
       "directory is in the way"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    c.make(*this);
    const bool wasDirectory = fs::is_directory(_path);
    const Bytes before = wasDirectory ? Bytes{} : Contents(_path);

    CaptureLogSink log;
    ProgressLoad load = LoadProgress(_dir.string(), kFile);
    EXPECT_FALSE(load.record);
    EXPECT_TRUE(load.saveRefusal.empty()) << load.saveRefusal;
    const std::vector<fs::path> moved = MovedAside();
    ASSERT_EQ(1u, moved.size());
    const std::vector<std::string> errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ("Failed to read file '" + _path.string() + "'.", errors[0]);
    EXPECT_NE(std::string::npos, errors[1].find(moved[0].string())) << errors[1];
    EXPECT_NE(std::string::npos, errors[1].find(c.reason)) << errors[1];

    ASSERT_TRUE(Save(Record(1)));
    if (wasDirectory) {
      EXPECT_TRUE(fs::is_directory(moved[0] / "kept"));
    } else {
      EXPECT_EQ(before, Contents(moved[0]));
    }
    EXPECT_EQ(1, LoadProgress(_dir.string(), kFile).record->levelsCompleted);
  }
}

TEST_F(ProgressLoadTest, OnlyAFewUnreadableFilesAreKept) {
  for (std::size_t i = 0; i < kUnreadableProgressKept + 3; ++i) {
    std::ofstream(_path) << "damaged " << i;
    LoadProgress(_dir.string(), kFile);
  }
  EXPECT_EQ(kUnreadableProgressKept, MovedAside().size());
}

TEST_F(ProgressLoadTest, LeftoverTemporariesAreRemovedOrFinishWhenTheyHoldANewerRecord) {
  ASSERT_TRUE(Save(Record(3)));
  auto leftover = [&](const std::string& letters, const Bytes& bytes) {
    const fs::path path = _dir / ("progress.sav.tmp-" + letters);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  };
  auto encrypted = [&](int levels) {
    const fs::path scratch = _dir / "scratch";
    EXPECT_TRUE(ReadWriteUtility::WriteEncrypt(Record(levels), scratch.string()));
    Bytes bytes = Contents(scratch);
    fs::remove(scratch);
    return bytes;
  };
  const fs::path unrelated = _dir / "progress.sav.tmp";
  std::ofstream(unrelated) << "not ours";

  // An empty one and a half-written one are debris; so is a complete one older than the file.
  fs::path older = leftover("olderA", encrypted(9));
  fs::last_write_time(older, fs::last_write_time(_path) - std::chrono::seconds(5));
  leftover("empty0", {});
  Bytes half = encrypted(4);
  half.resize(half.size() / 2);
  leftover("half00", half);
  ProgressLoad load = LoadProgress(_dir.string(), kFile);
  ASSERT_TRUE(load.record);
  EXPECT_EQ(3, load.record->levelsCompleted);
  EXPECT_TRUE(Engine::FileStorage::FindTemporaries(_path.string()).empty());
  EXPECT_TRUE(fs::exists(unrelated));

  // A complete one newer than the file is the write a kill cut off just before its rename.
  fs::path newer = leftover("newerB", encrypted(4));
  fs::last_write_time(newer, fs::last_write_time(_path) + std::chrono::seconds(5));
  CaptureLogSink log;
  load = LoadProgress(_dir.string(), kFile);
  ASSERT_TRUE(load.record);
  EXPECT_EQ(4, load.record->levelsCompleted);
  EXPECT_EQ(1u, log.Messages(LogLevel::Warning).size());
  EXPECT_TRUE(Engine::FileStorage::FindTemporaries(_path.string()).empty());
}

// A child saves ever higher progress and reports each finished save through a pipe; it is killed at a
// random moment. The file must decode, hold at least the last reported progress and never less than
// the round before.
TEST_F(ProgressLoadTest, KillsAtRandomMomentsOfSavingNeverLoseOrLowerProgress) {
  std::mt19937 random(20261225u);
  int floor = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    int pipeEnds[2];
    ASSERT_EQ(0, ::pipe(pipeEnds));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      ProgressLoad load = LoadProgress(_dir.string(), kFile);
      int levels = load.record ? load.record->levelsCompleted : 0;
      for (;;) {
        ++levels;
        if (!Save(Record(levels))) ::_exit(3);
        if (::write(pipeEnds[1], &levels, sizeof levels) != sizeof levels) ::_exit(4);
      }
    }
    ::close(pipeEnds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << status;
    int acknowledged = floor;
    for (int value; ::read(pipeEnds[0], &value, sizeof value) == sizeof value;) acknowledged = value;
    ::close(pipeEnds[0]);

    CaptureLogSink log;
    ProgressLoad load = LoadProgress(_dir.string(), kFile);
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
    EXPECT_TRUE(Engine::FileStorage::FindTemporaries(_path.string()).empty());
    EXPECT_TRUE(MovedAside().empty());
    if (!load.record) {
      // Only a child killed before its first save leaves no file, and then nothing was promised.
      EXPECT_EQ(0, acknowledged);
      EXPECT_FALSE(fs::exists(_path));
      continue;
    }
    EXPECT_GE(load.record->levelsCompleted, acknowledged);
    EXPECT_GE(load.record->levelsCompleted, floor);
    floor = load.record->levelsCompleted;
  }
  EXPECT_GT(floor, 40);
}

}  // namespace
}  // namespace Mossbank::Galeway
