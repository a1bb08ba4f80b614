#pragma once
// A file that grows by whole records, each written at once as it comes, so what is there (after a
// kill too) is every record up to the last complete one. Suits reports a reader follows as they grow.

#include <string>
#include <string_view>

namespace Engine::FileStorage {

class RecordStream {
 public:
  RecordStream() = default;
  ~RecordStream();
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;

  // Opens the destination, empty:
  // - "-": standard output.
  // - a FIFO, a device or a socket: written into as it is (a FIFO needs a reader already).
  // - a regular file or nothing: a new file under a unique temporary name beside it, renamed over
  //   path at once, so an old file is replaced whole and no other file is touched.
  // A symbolic link is followed to what it names. False with a reason in error when it cannot be
  // opened.
  bool Open(const std::string& path, std::string& error);
  // Writes text whole, retrying short writes. False with a reason in error.
  bool Append(std::string_view text, std::string& error);
  void Close();
  bool IsOpen() const { return _fd >= 0; }

 private:
  int _fd = -1;
  bool _owned = false;  // false for standard output, which stays open
};

}  // namespace Engine::FileStorage
