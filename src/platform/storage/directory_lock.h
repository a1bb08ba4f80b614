#pragma once
// An exclusive lock on a directory for as long as one process uses it, so that two runs never write
// over each other's files. Held through an advisory lock on a small file inside the directory; the
// lock ends with the object or with the process, however it ends.

#include <string>

namespace Engine::FileStorage {

class DirectoryLock {
 public:
  enum class Result { Locked, HeldElsewhere, Failed };

  DirectoryLock() = default;
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Locks directory through the file lockName in it (created when missing). HeldElsewhere when
  // another holder has it; Failed with a reason in error when the file cannot be made or locked.
  Result Acquire(const std::string& directory, const std::string& lockName, std::string& error);
  void Release();
  bool IsHeld() const { return _fd >= 0; }

 private:
  int _fd = -1;
};

}  // namespace Engine::FileStorage
