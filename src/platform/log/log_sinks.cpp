/*
 * Turns log records into "[level] message" text lines for standard error or a file, or keeps them
 * in memory for later queries. The console and file sinks share WriteLine, so their output has the
 * same form. The capture sink adds itself to Log on construction and removes itself on
 * destruction; the other two do not register themselves.
 */
#include "platform/log/log_sinks.h"

#include <algorithm>

namespace Engine {
namespace {

void WriteLine(std::FILE* file, const LogRecord& record) {
  auto level = ToString(record.level);
  // A string_view need not end in a null character, so each length is passed as the "%.*s"
  // precision.
  std::fprintf(file, "[%.*s] %.*s\n", static_cast<int>(level.size()), level.data(),
               static_cast<int>(record.message.size()), record.message.data());
}

}  // namespace

void ConsoleLogSink::Write(const LogRecord& record) { WriteLine(stderr, record); }

FileLogSink::FileLogSink(const std::string& path) : _file(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
  if (_file) std::fclose(_file);
}

void FileLogSink::Write(const LogRecord& record) {
  // When the file could not be opened, records are dropped silently; IsOpen tells the caller.
  if (!_file) return;
  WriteLine(_file, record);
  std::fflush(_file);
}

CaptureLogSink::CaptureLogSink() { Log::AddSink(this); }
CaptureLogSink::~CaptureLogSink() { Log::RemoveSink(this); }

void CaptureLogSink::Write(const LogRecord& record) {
  // The record's message view ends with this call, so the text is copied.
  _lines.push_back({record.level, std::string(record.message)});
}

std::vector<std::string> CaptureLogSink::Messages() const {
  std::vector<std::string> out;
  for (const auto& line : _lines) out.push_back(line.message);
  return out;
}

std::vector<std::string> CaptureLogSink::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& line : _lines)
    if (line.level == level) out.push_back(line.message);
  return out;
}

bool CaptureLogSink::Contains(std::string_view message) const { return Count(message) > 0; }

std::size_t CaptureLogSink::Count(std::string_view message) const {
  return static_cast<std::size_t>(std::count_if(_lines.begin(), _lines.end(),
                                                [&](const CapturedLine& l) { return l.message == message; }));
}

}  // namespace Engine
