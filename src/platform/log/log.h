#pragma once
// The engine's log: three levels, plain text lines, numbered "{0}" placeholders, pluggable sinks.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

class Object;

enum class LogLevel : std::uint8_t { Info = 0, Warning = 1, Error = 2 };

// Text form of a level: "info", "warning", "error".
std::string_view ToString(LogLevel level);
// Parses "info", "warning" or "error"; false for anything else.
bool TryParseLogLevel(std::string_view text, LogLevel& level);

// One placeholder value, formatted the way the engine prints values: integers plain, floats as the
// shortest text that reads back as the same value of their own type, booleans "True"/"False".
class FormatArg {
 public:
  enum class Kind : std::uint8_t { Signed, Unsigned, Float, Double, Bool, Text };

  FormatArg(bool value) : _kind(Kind::Bool) { _u = value ? 1 : 0; }
  FormatArg(float value) : _kind(Kind::Float) { _f = value; }
  FormatArg(double value) : _kind(Kind::Double) { _d = value; }
  FormatArg(std::string_view value) : _kind(Kind::Text), _text(value) {}
  FormatArg(const std::string& value) : _kind(Kind::Text), _text(value) {}
  FormatArg(const char* value) : _kind(Kind::Text), _text(value ? value : "") {}
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FormatArg(T value) {
    if constexpr (std::is_signed_v<T>) {
      _kind = Kind::Signed;
      _i = value;
    } else {
      _kind = Kind::Unsigned;
      _u = value;
    }
  }
  template <class T>
  requires std::is_enum_v<T> FormatArg(T value) : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}

  // Appends the formatted value to out.
  void AppendTo(std::string& out) const;

 private:
  Kind _kind = Kind::Signed;
  union {
    std::int64_t _i;
    std::uint64_t _u;
    float _f;
    double _d;
  };
  std::string_view _text;
};

// Replaces "{n}" with the n-th argument. Placeholders without an argument stay as they are.
std::string FormatMessage(std::string_view format, std::initializer_list<FormatArg> args);
void AppendFormatted(std::string& out, std::string_view format, std::initializer_list<FormatArg> args);

struct LogRecord {
  LogLevel level;
  std::string_view message;  // valid only during LogSink::Write
  const Object* context;     // may be null
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogRecord& record) = 0;
};

namespace Log {

// Sinks are not owned; remove a sink before destroying it.
void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);
// Messages below this level are dropped before they are formatted.
void SetMinimumLevel(LogLevel level);
LogLevel MinimumLevel();
bool IsEnabled(LogLevel level);

// Writes an already formatted message.
void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

template <class... Args>
void Message(LogLevel level, const Object* context, std::string_view format, const Args&... args) {
  if (!IsEnabled(level)) return;
  if constexpr (sizeof...(Args) == 0) {
    Write(level, format, context);
  } else {
    Write(level, FormatMessage(format, {FormatArg(args)...}), context);
  }
}

template <class... Args>
void Info(std::string_view format, const Args&... args) {
  Message(LogLevel::Info, nullptr, format, args...);
}
template <class... Args>
void Warning(std::string_view format, const Args&... args) {
  Message(LogLevel::Warning, nullptr, format, args...);
}
template <class... Args>
void Error(std::string_view format, const Args&... args) {
  Message(LogLevel::Error, nullptr, format, args...);
}
template <class... Args>
void Info(const Object* context, std::string_view format, const Args&... args) {
  Message(LogLevel::Info, context, format, args...);
}
template <class... Args>
void Warning(const Object* context, std::string_view format, const Args&... args) {
  Message(LogLevel::Warning, context, format, args...);
}
template <class... Args>
void Error(const Object* context, std::string_view format, const Args&... args) {
  Message(LogLevel::Error, context, format, args...);
}

}  // namespace Log
}  // namespace Engine
