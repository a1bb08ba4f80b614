/*
 * Lets two lock objects compete for one directory, whose name carries the process id so that
 * parallel runs stay apart.
 */
#include "platform/storage/directory_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace Engine::FileStorage {
namespace {

TEST(DirectoryLockTest, ADirectoryLockIsHeldByOneHolderAtATime) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("galeway_lock_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  DirectoryLock first;
  DirectoryLock second;
  std::string error;
  ASSERT_EQ(DirectoryLock::Result::Locked, first.Acquire(dir.string(), "lock", error)) << error;
  // Both holders are in one process, so a lock owned by the process as a whole, such as a POSIX
  // record lock, would wrongly succeed here.
  EXPECT_EQ(DirectoryLock::Result::HeldElsewhere, second.Acquire(dir.string(), "lock", error));
  first.Release();
  EXPECT_EQ(DirectoryLock::Result::Locked, second.Acquire(dir.string(), "lock", error)) << error;
  EXPECT_EQ(DirectoryLock::Result::Failed, first.Acquire((dir / "missing").string(), "lock", error));
  EXPECT_NE(std::string::npos, error.find("No such file or directory")) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Engine::FileStorage
