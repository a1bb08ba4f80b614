/*
 * Opens a RecordStream on each kind of target it may be given and checks where the appended text
 * lands. Regular files are emptied at opening, while links, pipes and devices keep their kind and
 * receive the records. Text must be visible straight after Append, without a Close, because the
 * pipe, device and regular file checks read or expect errors at that point. A single dash selects
 * standard output, which the stream borrows and must not close.
 */
#include "platform/storage/record_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/text_file.h"

namespace Engine::FileStorage {
namespace {

namespace fs = std::filesystem;
using GalewayTesting::ReadText;

class RecordStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and tests apart.
    _dir = fs::temp_directory_path() / ("galeway_stream_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a killed run with the same process id may have left behind.
    fs::remove_all(_dir);
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }
  fs::path _dir;
};

TEST_F(RecordStreamTest, ARegularFileIsReplacedWholeAndANeighbourNamedLikeATemporaryIsLeftAlone) {
  const fs::path path = _dir / "report.jsonl";
  std::ofstream(path) << "old\n";
  std::ofstream(path.string() + ".tmp") << "not ours\n";
  RecordStream stream;
  std::string error;
  ASSERT_TRUE(stream.Open(path.string(), error)) << error;
  // The old text is gone right after Open, before anything is appended.
  EXPECT_EQ("", ReadText(path));
  ASSERT_TRUE(stream.Append("{\"a\":1}\n", error)) << error;
  ASSERT_TRUE(stream.Append("{\"a\":2}\n", error)) << error;
  // Readable while still open, as after a kill.
  EXPECT_EQ("{\"a\":1}\n{\"a\":2}\n", ReadText(path));
  stream.Close();
  EXPECT_EQ("not ours\n", ReadText(path.string() + ".tmp"));
  EXPECT_EQ(2, std::distance(fs::directory_iterator(_dir), fs::directory_iterator()));
}

TEST_F(RecordStreamTest, ALinkStaysALinkAndItsTargetGetsTheRecords) {
  const fs::path target = _dir / "target.jsonl";
  const fs::path link = _dir / "link.jsonl";
  std::ofstream(target) << "old\n";
  fs::create_symlink(target, link);
  RecordStream stream;
  std::string error;
  ASSERT_TRUE(stream.Open(link.string(), error)) << error;
  ASSERT_TRUE(stream.Append("x\n", error)) << error;
  // Renaming a new file over the path would have replaced the link with a regular file.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ("x\n", ReadText(target));

  const fs::path dangling = _dir / "dangling";
  fs::create_symlink(_dir / "nowhere" / "file", dangling);
  // The folder the link points into does not exist, so the target cannot be created. The stream
  // still holds the previous path here, so this also covers Open on a stream in use.
  EXPECT_FALSE(stream.Open(dangling.string(), error));
  EXPECT_NE(std::string::npos, error.find("No such file")) << error;
}

TEST_F(RecordStreamTest, AFifoIsWrittenIntoAndStaysAFifo) {
  const fs::path fifo = _dir / "fifo";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  RecordStream stream;
  std::string error;
  // Without a reader it would block the run for ever.
  EXPECT_FALSE(stream.Open(fifo.string(), error));
  EXPECT_NE(std::string::npos, error.find("Nothing is reading")) << error;

  // Non-blocking, because opening a pipe for reading otherwise waits for a writer, and this thread
  // is the one that would open it.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(stream.Open(fifo.string(), error)) << error;
  ASSERT_TRUE(stream.Append("line\n", error)) << error;
  char buffer[16] = {};
  // The stream is still open, so the five bytes must have left it during Append. The buffer is
  // zeroed, which ends the string compared next.
  EXPECT_EQ(5, ::read(reader, buffer, sizeof buffer));
  EXPECT_EQ("line\n", std::string(buffer));
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(RecordStreamTest, DevicesAreWrittenIntoNeverReplacedAndTheirErrorsNamed) {
  struct stat before {};
  ASSERT_EQ(0, ::stat("/dev/null", &before));
  RecordStream stream;
  std::string error;
  ASSERT_TRUE(stream.Open("/dev/null", error)) << error;
  EXPECT_TRUE(stream.Append("dropped\n", error)) << error;
  struct stat after {};
  ASSERT_EQ(0, ::stat("/dev/null", &after));
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  // The same device number shows that the node is still the null device and not a new one at its
  // path.
  EXPECT_EQ(before.st_rdev, after.st_rdev);

  // Not every system has this device. It opens normally and fails each write for lack of space, so
  // the error must come from Append itself.
  if (fs::exists("/dev/full")) {
    ASSERT_TRUE(stream.Open("/dev/full", error)) << error;
    EXPECT_FALSE(stream.Append("x\n", error));
    EXPECT_NE(std::string::npos, error.find("No space left")) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
}

TEST_F(RecordStreamTest, ADashIsStandardOutputWhichStaysOpen) {
  const fs::path captured = _dir / "stdout.txt";
  // Empties the stdio buffer first; text waiting in it would otherwise be written to the captured
  // file later.
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  ::dup2(file, STDOUT_FILENO);
  ::close(file);
  std::string error;
  bool written = false;
  {
    // The inner block destroys the stream before the descriptor is checked. Results are kept in
    // variables until standard output is restored, since a failure reported earlier would be
    // printed into the captured file.
    RecordStream stream;
    written = stream.Open("-", error) && stream.Append("{\"a\":1}\n", error);
  }
  // Asking for the flags of a closed descriptor returns -1.
  const bool stillOpen = ::fcntl(STDOUT_FILENO, F_GETFD) != -1;
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  EXPECT_TRUE(written) << error;
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ("{\"a\":1}\n", ReadText(captured));
  // The dash must not be taken as a file name in the working directory.
  EXPECT_FALSE(fs::exists("-"));
}

TEST_F(RecordStreamTest, FoldersAndMissingFoldersAreRefusedWithTheirReason) {
  RecordStream stream;
  std::string error;
  EXPECT_FALSE(stream.Open(_dir.string(), error));
  EXPECT_NE(std::string::npos, error.find("is a directory")) << error;
  EXPECT_FALSE(stream.Open((_dir / "missing" / "r.jsonl").string(), error));
  EXPECT_NE(std::string::npos, error.find("No such file or directory")) << error;
  // After a failed Open there is no target, so Append has to report failure.
  EXPECT_FALSE(stream.Append("x", error));
}

}  // namespace
}  // namespace Engine::FileStorage
