#pragma once
// Ready-made log sinks: standard error, a file, and an in-memory capture for tests.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace Engine {

// Writes "[info] message" lines to standard error.
class ConsoleLogSink final : public LogSink {
 public:
  void Write(const LogRecord& record) override;
};

// Appends plain lines with a level prefix to a file; the file is opened on construction.
class FileLogSink final : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;
  bool IsOpen() const { return _file != nullptr; }
  void Write(const LogRecord& record) override;

 private:
  std::FILE* _file = nullptr;
};

struct CapturedLine {
  LogLevel level;
  std::string message;
  bool operator==(const CapturedLine&) const = default;
};

// Keeps every line in order; registers itself for its lifetime.
class CaptureLogSink final : public LogSink {
 public:
  CaptureLogSink();
  ~CaptureLogSink() override;
  CaptureLogSink(const CaptureLogSink&) = delete;
  CaptureLogSink& operator=(const CaptureLogSink&) = delete;

  void Write(const LogRecord& record) override;
  const std::vector<CapturedLine>& Lines() const { return _lines; }
  // Messages only, optionally of one level.
  std::vector<std::string> Messages() const;
  std::vector<std::string> Messages(LogLevel level) const;
  bool Contains(std::string_view message) const;
  std::size_t Count(std::string_view message) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<CapturedLine> _lines;
};

}  // namespace Engine
