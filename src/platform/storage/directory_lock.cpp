/*
 * Takes a non-blocking exclusive flock on a file inside the directory and keeps the descriptor
 * while the lock is wanted. That descriptor is the whole state: 0 or more means held, -1 means not
 * held.
 */
#include "platform/storage/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine::FileStorage {

DirectoryLock::~DirectoryLock() { Release(); }

DirectoryLock::Result DirectoryLock::Acquire(const std::string& directory, const std::string& lockName,
                                             std::string& error) {
  // A repeated call gives up the current lock first, so any failure below leaves this object
  // holding nothing.
  Release();
  const std::string path = directory + "/" + lockName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = "Could not open the lock file '" + path + "': " + std::strerror(errno) + ".";
    return Result::Failed;
  }
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved first, because close may overwrite errno.
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) return Result::HeldElsewhere;
    error = "Could not lock '" + path + "': " + std::strerror(code) + ".";
    return Result::Failed;
  }
  _fd = fd;
  return Result::Locked;
}

void DirectoryLock::Release() {
  if (_fd < 0) return;
  ::close(_fd);  // closing the only descriptor of the file drops the lock
  _fd = -1;
}

}  // namespace Engine::FileStorage
