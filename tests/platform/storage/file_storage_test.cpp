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
  void TearDown() override { SetWriteFaultForTesting(WriteFault::None); }
  std::string Path(const char* name) const { return (_dir / name).string(); }
  Bytes Contents(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t FilesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(_dir), fs::directory_iterator()));
  }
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
  Bytes read = {7};
  EXPECT_EQ(ReadStatus::NotFound, ReadAll(Path("missing"), 10, read, error));
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(ReadStatus::NotFound, ReadAll(_dir.string(), 10, read, error));
  EXPECT_EQ(ReadStatus::NotFound, ReadAll(Path("missing/below"), 10, read, error));

  std::string path = Path("eleven");
  ASSERT_TRUE(ReplaceAtomically(path, Bytes(11, 1), error));
  EXPECT_EQ(ReadStatus::Failed, ReadAll(path, 10, read, error));
  EXPECT_NE(std::string::npos, error.find("larger than 10 bytes")) << error;
  EXPECT_EQ(ReadStatus::Ok, ReadAll(path, 11, read, error));
  EXPECT_EQ(11u, read.size());

  std::string empty = Path("empty");
  std::ofstream(empty).close();
  EXPECT_EQ(ReadStatus::Ok, ReadAll(empty, 10, read, error));
  EXPECT_TRUE(read.empty());
}

}  // namespace
}  // namespace Engine::FileStorage
