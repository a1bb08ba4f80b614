#include "platform/storage/file_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Engine::FileStorage {
namespace {

WriteFault g_fault = WriteFault::None;

std::string SystemError(const std::string& what, int code) { return what + ": " + std::strerror(code) + "."; }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return _fd; }
  // Returns 0 or the error of close; a failed close can mean lost data.
  int Close() {
    if (_fd < 0) return 0;
    int result = ::close(_fd);
    _fd = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int _fd;
};

// Writes all bytes, continuing after interrupted or short writes. Returns 0 or the error.
int WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

void SetWriteFaultForTesting(WriteFault fault) { g_fault = fault; }

ReadStatus ReadAll(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error) {
  out.clear();
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::NotFound;
    error = SystemError("Could not inspect the file", errno);
    return ReadStatus::Failed;
  }
  if (!S_ISREG(info.st_mode)) return ReadStatus::NotFound;

  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    error = SystemError("Could not open the file", errno);
    return ReadStatus::Failed;
  }
  if (::fstat(file.Get(), &info) != 0) {
    error = SystemError("Could not inspect the file", errno);
    return ReadStatus::Failed;
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    error = "The file is larger than " + std::to_string(maxBytes) + " bytes.";
    return ReadStatus::Failed;
  }
  // The file may change while it is read: never read more than the limit allows.
  out.resize(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  for (;;) {
    if (filled == out.size()) {
      if (out.size() >= maxBytes) break;
      out.resize(std::min(maxBytes, out.size() + 4096));
    }
    ssize_t got = ::read(file.Get(), out.data() + filled, out.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = SystemError("Could not read the file", errno);
      out.clear();
      return ReadStatus::Failed;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  out.resize(filled);
  return ReadStatus::Ok;
}

bool ReplaceAtomically(const std::string& path, std::span<const std::uint8_t> data, std::string& error) {
  std::string temporary = path + ".tmp-XXXXXX";
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) {
    error = SystemError("Could not create a file in '" + DirectoryOf(path) + "'", errno);
    return false;
  }

  auto fail = [&](const std::string& message) {
    file.Close();
    ::unlink(temporary.c_str());
    error = message;
    return false;
  };

  std::size_t firstPart = g_fault == WriteFault::PartWay ? data.size() / 2 : data.size();
  if (int code = WriteFully(file.Get(), data.data(), firstPart))
    return fail(SystemError("Could not write the file", code));
  if (g_fault == WriteFault::PartWay)
    return fail("Could not write the file: simulated failure part way through.");
  if (g_fault == WriteFault::BeforeSync) return fail("Could not flush the file: simulated failure.");
  if (::fsync(file.Get()) != 0) return fail(SystemError("Could not flush the file", errno));
  if (int code = file.Close()) return fail(SystemError("Could not close the file", code));
  if (g_fault == WriteFault::BeforeRename) return fail("Could not replace the file: simulated failure.");
  if (::rename(temporary.c_str(), path.c_str()) != 0)
    return fail(SystemError("Could not replace the file", errno));

  // Makes the rename itself durable. The new content is already in place, so a failure here is not
  // worth reporting as a failed write.
  FileDescriptor directory(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.Get() >= 0) ::fsync(directory.Get());
  return true;
}

}  // namespace Engine::FileStorage
