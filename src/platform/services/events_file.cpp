/*
 * Turns events into JSON lines in a main-thread buffer and lets a background thread append them to
 * a file. Append touches only _buffer; Flush moves that text into _pending under _mutex and wakes
 * WriterLoop, which takes it and calls Write with the lock released. Failures travel the other
 * way: the writer leaves the text in _failure and a later Flush logs it. Read needs no EventsFile
 * object and parses a file back into events.
 */
#include "platform/services/events_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace Engine {
namespace {

// The JSON library adds the quotes and escapes. Its dump throws on text that is not valid UTF-8,
// so names must be.
void AppendJsonString(std::string& out, std::string_view text) {
  out += nlohmann::json(std::string(text)).dump();
}

std::string ErrnoText() { return std::strerror(errno); }

// Cuts a line left unfinished by a killed writer, so the next line starts on its own.
bool DropTornTail(int fd, std::string& error) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    error = ErrnoText();
    return false;
  }
  // Walks back from the end to just after the last newline. For "ab", a newline and "cd", end goes
  // 5, 4, 3 and two bytes are cut; a file without a newline is emptied.
  off_t end = info.st_size;
  char c = 0;
  while (end > 0) {
    if (pread(fd, &c, 1, end - 1) != 1) {
      error = ErrnoText();
      return false;
    }
    if (c == '\n') break;
    --end;
  }
  if (end != info.st_size && ftruncate(fd, end) != 0) {
    error = ErrnoText();
    return false;
  }
  return true;
}

}  // namespace

EventsFile::EventsFile(std::string path, std::uint64_t sizeLimit)
    : _path(std::move(path)), _sizeLimit(sizeLimit) {
  _buffer.reserve(4096);
}

EventsFile::~EventsFile() {
  FlushAndWait();
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stop = true;
  }
  _wake.notify_one();
  // There is no thread to join when nothing was ever flushed.
  if (_writer.joinable()) _writer.join();
}

void EventsFile::Append(std::string_view name, std::initializer_list<EventField> fields, std::int64_t stamp) {
  _buffer += "{\"name\":";
  AppendJsonString(_buffer, name);
  _buffer += ",\"fields\":{";
  bool first = true;
  for (const EventField& field : fields) {
    if (!first) _buffer += ',';
    first = false;
    AppendJsonString(_buffer, field.name);
    _buffer += ':';
    _buffer += std::to_string(field.value);
  }
  _buffer += "},\"stamp\":";
  _buffer += std::to_string(stamp);
  _buffer += "}\n";
}

void EventsFile::Flush() {
  std::string failure;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_failure.empty() && !_failureReported) {
      // Copied out so that the warning is logged after the lock is released.
      failure = _failure;
      _failureReported = true;
    }
    if (!_buffer.empty()) {
      _pending += _buffer;
      _buffer.clear();
      // The thread starts with the first text to write and blocks on _mutex until this block ends.
      if (!_writer.joinable()) _writer = std::thread([this] { WriterLoop(); });
    }
  }
  _wake.notify_one();
  if (!failure.empty())
    Log::Warning("Analytics events could not be written to \"{0}\" ({1}); the game goes on without them.",
                 _path, failure);
}

void EventsFile::FlushAndWait() {
  Flush();
  std::unique_lock<std::mutex> lock(_mutex);
  _idle.wait(lock, [this] { return _pending.empty() && !_writing; });
}

void EventsFile::WriterLoop() {
  std::unique_lock<std::mutex> lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _stop || !_pending.empty(); });
    if (_pending.empty() && _stop) return;
    std::string data = std::move(_pending);
    _pending.clear();
    // Set under the same lock that emptied _pending, so FlushAndWait cannot mistake text still
    // being written for finished work.
    _writing = true;
    lock.unlock();
    std::string error;
    bool ok = Write(data, error);
    lock.lock();
    _writing = false;
    if (!ok) {
      // Only the first failure is reported; later ones are the same disk.
      if (_failure.empty()) _failure = error;
    }
    _idle.notify_all();
  }
}

bool EventsFile::Write(const std::string& data, std::string& error) {
  int fd = open(_path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = ErrnoText();
    return false;
  }
  // Done once per object, ahead of its first write, and the reason the file is opened for reading
  // too.
  if (!_repaired) {
    if (!DropTornTail(fd, error)) {
      close(fd);
      return false;
    }
    _repaired = true;
  }
  struct stat info {};
  // With a limit of 1000, a 900-byte file takes 100 more bytes but is moved aside for 101. An
  // empty file is never moved, so a batch larger than the limit is still written.
  if (fstat(fd, &info) == 0 && info.st_size > 0 &&
      static_cast<std::uint64_t>(info.st_size) + data.size() > _sizeLimit) {
    close(fd);
    const std::string older = _path + ".1";
    if (std::rename(_path.c_str(), older.c_str()) != 0) {
      error = ErrnoText();
      return false;
    }
    fd = open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
      error = ErrnoText();
      return false;
    }
  }
  const char* at = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    // One call may take only part of the data; the loop goes on from where it stopped.
    ssize_t written = ::write(fd, at, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText();
      close(fd);
      return false;
    }
    at += written;
    left -= static_cast<std::size_t>(written);
  }
  close(fd);
  return true;
}

std::vector<AnalyticsEvent> EventsFile::Read(const std::string& path, int* skipped) {
  std::vector<AnalyticsEvent> events;
  int bad = 0;
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened gives empty text: no events and none skipped.
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      ++bad;  // no line end: torn by a write that never finished
      break;
    }
    // With exceptions turned off, a malformed line comes back as discarded and is counted below.
    nlohmann::json line = nlohmann::json::parse(text.begin() + static_cast<long>(at),
                                                text.begin() + static_cast<long>(end), nullptr, false);
    at = end + 1;
    if (line.is_discarded() || !line.is_object() || !line.contains("name") || !line["name"].is_string() ||
        !line.contains("stamp") || !line["stamp"].is_number_integer() || !line.contains("fields") ||
        !line["fields"].is_object()) {
      ++bad;
      continue;
    }
    AnalyticsEvent event;
    event.name = line["name"].get<std::string>();
    event.stamp = line["stamp"].get<std::int64_t>();
    bool fieldsOk = true;
    // The library keeps object keys sorted, so fields written as level, attempt come back as
    // attempt, level. One value that is not an integer rejects the whole event.
    for (auto& [name, value] : line["fields"].items()) {
      if (!value.is_number_integer()) {
        fieldsOk = false;
        break;
      }
      event.fields.emplace_back(name, value.get<std::int64_t>());
    }
    if (!fieldsOk) {
      ++bad;
      continue;
    }
    events.push_back(std::move(event));
  }
  if (skipped) *skipped = bad;
  return events;
}

}  // namespace Engine
