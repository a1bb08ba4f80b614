#pragma once
// The analytics events file: one JSON line per event ({"name", "fields", "stamp"}) appended to a
// file in the data directory. Appending only fills a buffer; Flush hands the buffer to a writer
// thread, so the frame never waits for the disk and a failing disk never stops the game. What was
// flushed survives a kill as whole lines (a line torn by a kill mid-write is dropped when the file
// is next written, and skipped when read). At sizeLimit the file is moved to path + ".1" (replacing
// an older one) and a new one begun, so the two stay under twice the limit.

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Engine {

inline constexpr const char* kAnalyticsEventsFileName = "analytics_events.jsonl";

struct EventField {
  std::string_view name;
  std::int64_t value;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<std::pair<std::string, std::int64_t>> fields;
  std::int64_t stamp = 0;  // wall-clock ticks
};

class EventsFile {
 public:
  EventsFile(std::string path, std::uint64_t sizeLimit);
  // Writes what is buffered and waits for it.
  ~EventsFile();
  EventsFile(const EventsFile&) = delete;
  EventsFile& operator=(const EventsFile&) = delete;

  void Append(std::string_view name, std::initializer_list<EventField> fields, std::int64_t stamp);
  // Hands the buffer to the writer and returns at once. A write that failed since the last call is
  // logged as a warning here, on the caller's thread.
  void Flush();
  // Flushes and waits until the writer has written everything.
  void FlushAndWait();
  const std::string& Path() const { return _path; }

  // The events of a file, in order. Lines that are not whole events (a torn last line) are skipped
  // and counted in skipped.
  static std::vector<AnalyticsEvent> Read(const std::string& path, int* skipped = nullptr);

 private:
  void WriterLoop();
  bool Write(const std::string& data, std::string& error);

  std::string _path;
  std::uint64_t _sizeLimit;
  std::string _buffer;  // main thread only

  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  std::string _pending;
  bool _writing = false;
  bool _stop = false;
  bool _repaired = false;  // writer thread only
  std::string _failure;
  bool _failureReported = false;
  std::thread _writer;
};

}  // namespace Engine
