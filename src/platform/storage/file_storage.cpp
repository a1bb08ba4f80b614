/*
 * Reads, replaces and sets aside whole files through POSIX calls, reporting errors as text instead
 * of throwing them for failed system calls. Replacement writes a uniquely named sibling file,
 * syncs it and renames it over the target; the search for leftovers rebuilds the same name
 * pattern, so both depend on the shared infix and letter count. Moving aside uses a second pattern
 * with a time stamp, whose name order is also its age order. The one piece of shared state is the
 * simulated fault, which stays set until it is changed.
 */
#include "platform/storage/file_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace Engine::FileStorage {
namespace {

WriteFault g_fault = WriteFault::None;

constexpr const char* kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporaryLetters = 6;  // what mkostemp puts in place of its XXXXXX

std::string SystemError(const std::string& what, int code) { return what + ": " + std::strerror(code) + "."; }

// Owns one descriptor. Close may be called repeatedly: after the first call it returns 0 and does
// nothing, so an explicit Close, the failure path and the destructor can follow one another.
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
    // Forgotten even when close failed, since the number may already belong to another file and
    // must not be closed twice.
    _fd = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int _fd;
};

// Writes all bytes, continuing after interrupted or short writes. Returns 0 or the error.
int WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
  // Each pass moves past the bytes the system accepted: of 100 bytes with 60 written, the next
  // call starts at byte 60 with 40 left.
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

}  // namespace

void SetWriteFaultForTesting(WriteFault fault) { g_fault = fault; }

ReadStatus ReadAll(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error) {
  out.clear();
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // ENOTDIR means that a parent in the path is not a directory, so no file can exist there
    // either.
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::NotFound;
    error = SystemError("Could not inspect the file", errno);
    return ReadStatus::Failed;
  }
  // Checked before opening, because opening a FIFO for reading would wait until a writer came.
  if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? "A directory is in the way of the file."
                                  : "Something other than a regular file is in the way of the file.";
    return ReadStatus::Failed;
  }

  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    error = SystemError("Could not open the file", errno);
    return ReadStatus::Failed;
  }
  // Inspected again through the descriptor, as the path may by now name another file than the one
  // stat saw.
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
    // A full buffer does not prove the end of the file, so it grows by up to 4096 bytes and read
    // is asked again. A 10-byte file with a large limit fills 10 bytes, grows the buffer to 4106,
    // gets 0 from read and is trimmed back to 10.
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
  // The temporary file sits beside the target because rename cannot cross file systems. mkostemp
  // overwrites the X letters in this string, which then holds the real name for unlink and rename.
  std::string temporary = path + kTemporaryInfix + std::string(kTemporaryLetters, 'X');
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) {
    error = SystemError("Could not create a file in '" + DirectoryOf(path) + "'", errno);
    return false;
  }

  // Callers build the message before this runs, so errno is read before close and unlink can
  // change it.
  auto fail = [&](const std::string& message) {
    file.Close();
    ::unlink(temporary.c_str());
    error = message;
    return false;
  };

  // With the PartWay fault only the first half is written, rounded down: 50 of 101 bytes.
  std::size_t firstPart = g_fault == WriteFault::PartWay ? data.size() / 2 : data.size();
  if (int code = WriteFully(file.Get(), data.data(), firstPart))
    return fail(SystemError("Could not write the file", code));
  if (g_fault == WriteFault::PartWay)
    return fail("Could not write the file: simulated failure part way through.");
  if (g_fault == WriteFault::BeforeSync) return fail("Could not flush the file: simulated failure.");
  // The data must reach the disk before the rename; otherwise a power loss could leave the new
  // name pointing at incomplete content.
  if (::fsync(file.Get()) != 0) return fail(SystemError("Could not flush the file", errno));
  // Closed before the rename so that an error reported only by close still leaves the old file in
  // place.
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

std::vector<std::string> FindTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string prefix = fs::path(path).filename().string() + kTemporaryInfix;
  std::vector<std::string> found;
  std::error_code error;
  // A directory that cannot be opened gives an end iterator, so the result is then empty.
  for (const fs::directory_entry& entry : fs::directory_iterator(DirectoryOf(path), error)) {
    const std::string name = entry.path().filename().string();
    // For "save.dat" the prefix "save.dat.tmp-" has 13 characters, so only names of exactly 19 go
    // on to the letter check.
    if (name.size() != prefix.size() + kTemporaryLetters || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const bool ours = std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                                  [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    std::error_code typeError;
    // is_regular_file follows links, so links are ruled out separately.
    if (ours && entry.is_regular_file(typeError) && !entry.is_symlink(typeError))
      found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string MoveAside(const std::string& path, const std::string& tag, std::size_t keep, std::string& error) {
  namespace fs = std::filesystem;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm utc{};
  ::gmtime_r(&now.tv_sec, &utc);
  char seconds[24];
  std::strftime(seconds, sizeof seconds, "%Y%m%dT%H%M%S", &utc);
  // Nanoseconds too, so that names sort in the order of the moves.
  char stamp[48];
  // Padded to nine digits, as 9 would otherwise sort after 10.
  std::snprintf(stamp, sizeof stamp, "%s.%09ldZ", seconds, static_cast<long>(now.tv_nsec));
  const std::string base = path + "." + tag + "-";
  std::string target = base + stamp;
  // A clock that did not move between two moves gets a counter rather than replacing the first.
  struct stat taken {};
  // lstat also sees a dangling link as taken, which stat would report as missing.
  for (int n = 1; ::lstat(target.c_str(), &taken) == 0; ++n) target = base + stamp + "-" + std::to_string(n);
  if (::rename(path.c_str(), target.c_str()) != 0) {
    error = SystemError("Could not move '" + path + "' aside", errno);
    return {};
  }

  // The stamps sort by time, so the oldest come first by name.
  const std::string prefix = fs::path(base).filename().string();
  std::vector<fs::path> moved;
  std::error_code listError;
  for (const fs::directory_entry& entry : fs::directory_iterator(DirectoryOf(path), listError)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) moved.push_back(entry.path());
  }
  std::sort(moved.begin(), moved.end());
  // The entry just moved counts towards keep. With 5 entries and keep 3, indices 0 and 1 are
  // removed. Adding keep to i avoids the unsigned wrap that size minus keep would give when there
  // are fewer entries than keep.
  for (std::size_t i = 0; i + keep < moved.size(); ++i) {
    std::error_code ignored;
    // Entries may be whole directories. A failed removal is ignored, since the move itself has
    // already succeeded.
    fs::remove_all(moved[i], ignored);
  }
  return target;
}

// "a/b/save.dat" gives "a/b", "save.dat" gives "." and "/save.dat" gives "/", so the result can
// always be opened as a directory path.
std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace Engine::FileStorage
