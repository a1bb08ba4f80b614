/*
 * Directs a growing report to standard output, an existing special file or a fresh regular file,
 * and writes each piece of text straight to the descriptor without a buffer of its own. Open picks
 * the destination and records whether the descriptor is owned; Append works the same for all of
 * them. Closing leaves the object ready for another Open.
 */
#include "platform/storage/record_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/storage/file_storage.h"

namespace Engine::FileStorage {
namespace {

std::string Reason(const std::string& what, int code) { return what + ": " + std::strerror(code) + "."; }

}  // namespace

RecordStream::~RecordStream() { Close(); }

bool RecordStream::Open(const std::string& requested, std::string& error) {
  Close();
  if (requested == "-") {
    _fd = STDOUT_FILENO;
    _owned = false;
    return true;
  }

  std::string path = requested;
  struct stat info {};
  // Resolved first because rename would replace the link itself instead of the file it names. A
  // link whose target is missing fails here, as realpath needs an existing path.
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (!::realpath(requested.c_str(), resolved)) {
      error = Reason("Cannot follow the link '" + requested + "'", errno);
      return false;
    }
    path = resolved;
  }

  const bool exists = ::stat(path.c_str(), &info) == 0;
  // Only a missing file may go on to be created; other errors, such as a denied folder, end here.
  if (!exists && errno != ENOENT) {
    error = Reason("Cannot inspect '" + path + "'", errno);
    return false;
  }
  if (exists && S_ISDIR(info.st_mode)) {
    error = "'" + path + "' is a directory.";
    return false;
  }
  if (exists && !S_ISREG(info.st_mode)) {
    // Without a reader a FIFO would block the run for ever; say so instead.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      error = errno == ENXIO ? "Nothing is reading the FIFO '" + path + "'."
                             : Reason("Cannot open '" + path + "'", errno);
      return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Non-blocking mode served only the open. Left on, it would make Append fail with EAGAIN
    // whenever the FIFO was full.
    _fd = fd;
    _owned = true;
    return true;
  }

  std::string temporary = path + ".tmp-XXXXXX";
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Reason("Cannot create a file in '" + DirectoryOf(path) + "'", errno);
    return false;
  }
  // mkostemp makes the file private; a report is for anyone who may read the folder.
  ::fchmod(fd, 0644);
  // Renamed while still empty, so readers find the report from its first record. The descriptor
  // refers to the file and not its name, so later writes land in the renamed file.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = Reason("Cannot replace '" + path + "'", errno);
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  _fd = fd;
  _owned = true;
  return true;
}

bool RecordStream::Append(std::string_view text, std::string& error) {
  if (_fd < 0) {
    error = "The file is not open.";
    return false;
  }
  const char* data = text.data();
  std::size_t size = text.size();
  while (size > 0) {
    ssize_t written = ::write(_fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      error = Reason("Cannot write", errno);
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void RecordStream::Close() {
  // Standard output is shared with the rest of the process and is only forgotten here.
  if (_fd >= 0 && _owned) ::close(_fd);
  _fd = -1;
  _owned = false;
}

}  // namespace Engine::FileStorage
