/*
 * Builds log text from numbered placeholders and passes messages to the registered sinks.
 * Formatting and writing are separate: the first appends each argument by its kind, the second
 * checks the level and calls the sinks in the order they were added. The sink list and minimum
 * level are shared by the whole process.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <vector>

namespace Engine {
namespace {

struct LogState {
  // Not owned: a sink must be removed before it is destroyed.
  std::vector<LogSink*> sinks;
  LogLevel minimum = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

template <class T>
void AppendNumber(std::string& out, T value) {
  // Without a precision, to_chars gives the shortest text that reads back as the same value. It
  // writes no terminator, so result.ptr marks the end.
  std::array<char, 64> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}

template <class T>
void AppendFloating(std::string& out, T value) {
  // Only NaN differs from itself.
  if (value != value) {
    out += "NaN";
  } else if (value == std::numeric_limits<T>::infinity()) {
    out += "Infinity";
  } else if (value == -std::numeric_limits<T>::infinity()) {
    out += "-Infinity";
  } else {
    AppendNumber(out, value);
  }
}

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

// The match is exact and case-sensitive; on failure level keeps its value.
bool TryParseLogLevel(std::string_view text, LogLevel& level) {
  for (LogLevel candidate : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    if (text == ToString(candidate)) {
      level = candidate;
      return true;
    }
  }
  return false;
}

void FormatArg::AppendTo(std::string& out) const {
  switch (_kind) {
    case Kind::Signed:
      AppendNumber(out, _i);
      break;
    case Kind::Unsigned:
      AppendNumber(out, _u);
      break;
    // Floats are not widened to double first: 0.1f prints as 0.1, not 0.10000000149011612.
    case Kind::Float:
      AppendFloating(out, _f);
      break;
    case Kind::Double:
      AppendFloating(out, _d);
      break;
    case Kind::Bool:
      out += _u ? "True" : "False";
      break;
    case Kind::Text:
      out += _text;
      break;
  }
}

// Replaces {0}, {1} and so on with the argument at that index, and copies what it can't resolve
// unchanged. With the single argument 3, "{0} of {1}" becomes "3 of {1}".
void AppendFormatted(std::string& out, std::string_view format, std::initializer_list<FormatArg> args) {
  std::size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '{') {
      std::size_t close = format.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        std::size_t index = 0;
        auto digits = format.substr(i + 1, close - i - 1);
        auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The number must fill the braces, so "{0:x}" stays as text, as does an index too large to
        // parse.
        if (parsed.ec == std::errc() && parsed.ptr == digits.data() + digits.size() && index < args.size()) {
          (args.begin() + index)->AppendTo(out);
          i = close + 1;
          continue;
        }
      }
    }
    // Just one character is copied before the scan resumes, so in "{{0}" the second brace still
    // starts a placeholder.
    out += c;
    ++i;
  }
}

std::string FormatMessage(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  AppendFormatted(out, format, args);
  return out;
}

namespace Log {

void AddSink(LogSink* sink) {
  auto& sinks = State().sinks;
  // Null and repeated sinks are ignored, so a sink added twice gets each message once.
  if (sink && std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(sink);
}

void RemoveSink(LogSink* sink) {
  auto& sinks = State().sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel MinimumLevel() { return State().minimum; }
// With no sinks every level counts as disabled.
bool IsEnabled(LogLevel level) { return level >= State().minimum && !State().sinks.empty(); }

void Write(LogLevel level, std::string_view message, const Object* context) {
  if (!IsEnabled(level)) return;
  LogRecord record{level, message, context};
  // A sink may remove itself while writing; iterate over a stable copy of the pointers.
  auto& sinks = State().sinks;
  // A sink removed by another one during the loop is still called from this copy, so it must live
  // until Write returns.
  std::array<LogSink*, 16> local{};
  std::size_t count = std::min(sinks.size(), local.size());
  std::copy_n(sinks.begin(), count, local.begin());
  for (std::size_t i = 0; i < count; ++i) local[i]->Write(record);
}

}  // namespace Log
}  // namespace Engine
