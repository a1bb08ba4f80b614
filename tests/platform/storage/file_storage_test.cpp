/*
 * Writes, reads, lists and moves real files in a temporary directory and then looks at what is
 * left there. Replacement is checked from both sides: the new bytes arrive whole, or the old file
 * stays untouched, with no temporary file in either case. Write faults are injected through a
 * process-wide switch that the fixture resets after each test. Errors are matched by parts of the
 * system's own message text.
 */
#include "platform/storage/file_storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace Engine::FileStorage {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class FileStorageTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends a test early, so a fault set there cannot make the writes of the
  // next test fail.
  void TearDown() override { SetWriteFaultForTesting(WriteFault::None); }
  std::string Path(const char* name) const { return (_dir / name).string(); }
  // Reads with a plain stream, not with ReadAll, so a fault in ReadAll cannot hide one in the
  // writer. A missing file gives empty bytes.
  Bytes Contents(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Counts each direct entry, folders included, without looking inside them.
  std::size_t FilesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(_dir), fs::directory_iterator()));
  }
  // Must stay declared before _dir: members are initialised in declaration order, and _dir is
  // taken from _tmp.
  GalewayTesting::TempDir _tmp{"storage"};
  fs::path _dir = _tmp.Root();
};

TEST_F(FileStorageTest, ReplacesAndReadsBackLeavingNoTemporaryFile) {
  std::string path = Path("data.bin");
  std::string error;
  ASSERT_TRUE(ReplaceAtomically(path, Bytes{1, 2, 3}, error)) << error;
  ASSERT_TRUE(ReplaceAtomically(path, Bytes{9, 8}, error)) << error;
  Bytes read;
  EXPECT_EQ(ReadStatus::Ok, ReadAll(path, 100, read, error));
  EXPECT_EQ((Bytes{9, 8}), read);
  EXPECT_EQ(1u, FilesInDir());
}

TEST_F(FileStorageTest, AFailedWriteLeavesThePreviousFileAndNoTemporaryFile) {
  std::string path = Path("data.bin");
  Bytes previous(100, 0x5A);
  std::string error;
  ASSERT_TRUE(ReplaceAtomically(path, previous, error)) << error;
  // The old content is 100 bytes of 0x5A and the new one 300 of 0x11, so a cut, mixed or early
  // replacement shows up at each stage.
  for (WriteFault fault : {WriteFault::PartWay, WriteFault::BeforeSync, WriteFault::BeforeRename}) {
    SetWriteFaultForTesting(fault);
    error.clear();
    EXPECT_FALSE(ReplaceAtomically(path, Bytes(300, 0x11), error)) << static_cast<int>(fault);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(previous, Contents(path)) << static_cast<int>(fault);
    EXPECT_EQ(1u, FilesInDir()) << static_cast<int>(fault);
  }
}

TEST_F(FileStorageTest, ADirectoryThatIsAFileCannotBeWrittenInto) {
  std::string blocker = Path("plain");
  std::ofstream(blocker) << "x";
  std::string error;
  EXPECT_FALSE(ReplaceAtomically(blocker + "/data.bin", Bytes{1}, error));
  EXPECT_NE(std::string::npos, error.find("Not a directory")) << error;
}

TEST_F(FileStorageTest, ReadSeesOnlyRegularFilesWithinTheLimit) {
  std::string error;
  // Starts with a byte in it, so the check for empty proves that a missing file clears the output.
  Bytes read = {7};
  EXPECT_EQ(ReadStatus::NotFound, ReadAll(Path("missing"), 10, read, error));
  EXPECT_TRUE(read.empty());
  // A missing parent folder counts as a missing file, not as a failure.
  EXPECT_EQ(ReadStatus::NotFound, ReadAll(Path("missing/below"), 10, read, error));
  // Something that is there but is no file is not "nothing": a writer must not take its place.
  EXPECT_EQ(ReadStatus::Failed, ReadAll(_dir.string(), 10, read, error));
  EXPECT_NE(std::string::npos, error.find("directory")) << error;

  std::string path = Path("eleven");
  // Eleven bytes are refused with a limit of 10 and read with 11, so the limit itself is allowed.
  ASSERT_TRUE(ReplaceAtomically(path, Bytes(11, 1), error));
  EXPECT_EQ(ReadStatus::Failed, ReadAll(path, 10, read, error));
  EXPECT_NE(std::string::npos, error.find("larger than 10 bytes")) << error;
  EXPECT_EQ(ReadStatus::Ok, ReadAll(path, 11, read, error));
  EXPECT_EQ(11u, read.size());

  std::string empty = Path("empty");
  std::ofstream(empty).close();
  // A file without content is still found: Ok with no bytes, as opposed to NotFound.
  EXPECT_EQ(ReadStatus::Ok, ReadAll(empty, 10, read, error));
  EXPECT_TRUE(read.empty());
}

TEST_F(FileStorageTest, FindsOnlyItsOwnLeftoverTemporaries) {
  const std::string path = Path("data.bin");
  // A match needs exactly six letters or digits after ".tmp-". "short" has five, "toolong7" has
  // eight, and "ab.cd1" has six characters but one is a dot.
  for (const char* name :
       {"data.bin.tmp-Ab3xZ9", "data.bin.tmp-000000", "data.bin.tmp-short", "data.bin.tmp-toolong7",
        "data.bin.tmp-ab.cd1", "other.bin.tmp-Ab3xZ9", "data.bin.tmp", "data.bin"})
    std::ofstream(Path(name)) << "x";
  // These two have well-formed names but are a folder and a link. The link points to a regular
  // file, so the entry itself has to be examined, not its target.
  fs::create_directory(Path("data.bin.tmp-dir000"));
  fs::create_symlink(Path("data.bin"), Path("data.bin.tmp-link00"));
  // Directory order is unspecified and this comparison depends on order, so the result has to come
  // sorted; '0' comes before 'A'.
  EXPECT_EQ((std::vector<std::string>{Path("data.bin.tmp-000000"), Path("data.bin.tmp-Ab3xZ9")}),
            FindTemporaries(path));
}

TEST_F(FileStorageTest, MovingAsideKeepsTheBytesAndOnlyTheNewestFew) {
  const std::string path = Path("data.bin");
  std::vector<std::string> moved;
  // Each round stores its own number as the content, so the files can be told apart later. With
  // two to keep, the third move pushes out the first file and the fourth the second.
  for (std::uint8_t i = 0; i < 4; ++i) {
    std::string error;
    ASSERT_TRUE(ReplaceAtomically(path, Bytes{i}, error)) << error;
    moved.push_back(MoveAside(path, "unreadable", 2, error));
    ASSERT_FALSE(moved.back().empty()) << error;
    // Position 0 means that the new name starts with the old path and the label.
    EXPECT_EQ(0u, moved.back().rfind(path + ".unreadable-", 0)) << moved.back();
    EXPECT_FALSE(fs::exists(path));
  }
  // The two newest stay with their bytes.
  EXPECT_FALSE(fs::exists(moved[0]));
  EXPECT_FALSE(fs::exists(moved[1]));
  EXPECT_EQ(Bytes{2}, Contents(moved[2]));
  EXPECT_EQ(Bytes{3}, Contents(moved[3]));
  EXPECT_EQ(2u, FilesInDir());

  // A directory in the way moves as a whole.
  fs::create_directories(path + "/inside");
  std::string error;
  // Keeps up to five, so the two files moved earlier are not pruned by this call.
  const std::string movedDirectory = MoveAside(path, "unreadable", 5, error);
  EXPECT_TRUE(fs::is_directory(movedDirectory + "/inside")) << error;

  EXPECT_TRUE(MoveAside(Path("missing"), "unreadable", 5, error).empty());
  EXPECT_NE(std::string::npos, error.find("No such file")) << error;

  // A name that no longer fits once the stamp is added is an error, not an endless search.
  const std::string longName = Path("") + std::string(240, 'n');
  // With ".unreadable-" the name has 252 characters, and the common limit of 255 leaves three for
  // the stamp.
  std::ofstream(longName) << "x";
  EXPECT_TRUE(MoveAside(longName, "unreadable", 5, error).empty());
  EXPECT_NE(std::string::npos, error.find("File name too long")) << error;
  // The failed move leaves the original in place.
  EXPECT_TRUE(fs::exists(longName));
}

}  // namespace
}  // namespace Engine::FileStorage
