/*
 * Reads and writes recorded runs as lines of text. ReplayWriter must be opened first, then takes
 * frames and levels as they happen, and Close adds an end line with the frame count and a hash of
 * all before it. LoadReplay goes the other way: it takes in a whole file and hands the text to
 * Parser, which fills a Replay line by line and stops at the first fault. Both sides share Fnv and
 * the limits in Replay, so the line layout has to change on both together.
 */
#include "app/replay/replay_file.h"

#include <bit>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace GalewayApp {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr std::string_view kMagic = "galeway-replay";

// Takes the running hash, so the writer can go on line by line and still match the parser, which
// hashes the whole text in one call. The cast matters: a negative char would be sign-extended and
// change the upper bits too.
std::uint64_t Fnv(std::uint64_t hash, std::string_view bytes) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

// Splits a line into words separated by single spaces; false when there are more than fit.
template <std::size_t N>
int Words(std::string_view line, std::string_view (&words)[N]) {
  std::size_t count = 0;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    if (count == N) return -1;
    words[count++] = line.substr(0, space);
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return static_cast<int>(count);
}

// True only if from_chars uses up the whole word and the value fits T, so "12x", "+5" and "0x1f"
// are refused.
template <class T>
bool Number(std::string_view word, T& out, int base = 10) {
  if (word.empty()) return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out, base);
  return ec == std::errc() && end == word.data() + word.size();
}

// Wants exactly 8 hex digits, the float's raw bits: 3f800000 gives 1.0f. Infinity minus itself is
// NaN, so the last test refuses infinities.
bool FloatBits(std::string_view word, float& out) {
  std::uint32_t bits = 0;
  if (word.size() != 8 || !Number(word, bits, 16)) return false;
  out = std::bit_cast<float>(bits);
  return out == out && out - out == 0.0f;  // neither NaN nor infinite
}

class Parser {
 public:
  Parser(std::string_view text, Replay& out, std::string& error) : _text(text), _out(out), _error(error) {}

  bool Run() {
    if (_text.size() > Replay::kMaxBytes) return Fail("the file is larger than a replay can be");
    std::string_view line;
    if (!Next(line) || line != std::string(kMagic) + " " + std::to_string(Replay::kFormat)) {
      if (line.substr(0, kMagic.size()) == kMagic) return Fail("a replay format this game cannot read");
      return Fail("not a galeway replay");
    }
    // Room for 68 words; the longest valid frame line has 3 + 4 * 16 = 67.
    std::string_view words[4 + 4 * Replay::kMaxPointers];
    if (!Next(line) || line.substr(0, 5) != "game " || line.size() == 5) return Fail("no game version");
    _out.gameVersion = std::string(line.substr(5));
    if (!Next(line) || Words(line, words) != 2 || words[0] != "seed" || !Number(words[1], _out.seed))
      return Fail("no seed");
    if (!Next(line) || Words(line, words) != 3 || words[0] != "screen" ||
        !Number(words[1], _out.screenWidth) || !Number(words[2], _out.screenHeight) ||
        _out.screenWidth <= 0 || _out.screenHeight <= 0 || _out.screenWidth > 16384 ||
        _out.screenHeight > 16384)
      return Fail("no screen size");
    if (!Next(line) || Words(line, words) != 2 || words[0] != "levels" ||
        !Number(words[1], _out.levelLimit) || _out.levelLimit < 0)
      return Fail("no level limit");
    for (;;) {
      // Noted before Next moves on, so that EndLine can hash just the bytes ahead of the end line.
      const std::size_t lineStart = _position;
      if (!Next(line)) return Fail("it ends before its end line (truncated)");
      if (line.substr(0, 6) == "level " && line.size() > 6) {
        // A level line follows the frame it started in, so after three frame lines the index is 2.
        // It is matched before the split into words because a scene name may hold spaces.
        _out.levels.push_back(
            {static_cast<std::int64_t>(_out.frames.size()) - 1, std::string(line.substr(6))});
        continue;
      }
      const int count = Words(line, words);
      if (count < 0) return Fail("a line with too many values");
      if (count >= 1 && words[0] == "f") {
        if (!FrameLine(words, count)) return false;
      } else if (count == 3 && words[0] == "end") {
        return EndLine(words, lineStart);
      } else {
        return Fail("an unknown line");
      }
    }
  }

 private:
  // The first reason found stands: a line refused by Next is not also called a truncation.
  bool Fail(std::string_view why) {
    if (!_failed) _error = "line " + std::to_string(_line) + ": " + std::string(why);
    _failed = true;
    return false;
  }

  bool Next(std::string_view& line) {
    if (_position >= _text.size()) return false;
    const std::size_t end = _text.find('\n', _position);
    if (end == std::string_view::npos) return false;  // a last line without its break is cut off
    line = _text.substr(_position, end - _position);
    _position = end + 1;
    ++_line;
    if (line.size() > Replay::kMaxLine) return Fail("a line longer than a replay writes");
    return true;
  }

  template <std::size_t N>
  bool FrameLine(std::string_view (&words)[N], int count) {
    Replay::Frame frame;
    int pointers = 0;
    // The count is tested first: words is reused from line to line, and entries past count still
    // hold an earlier line's text.
    if (count < 3 || !FloatBits(words[1], frame.delta) || frame.delta < 0.0f || !Number(words[2], pointers))
      return Fail("a damaged frame");
    // The range is tested before the product, which therefore cannot overflow. Two pointers need 3
    // + 8 = 11 words.
    if (pointers < 0 || pointers > Replay::kMaxPointers || count != 3 + 4 * pointers)
      return Fail("a frame with a wrong pointer count");
    // The pointers of all frames lie in one list; a frame keeps only where its own begin and how
    // many they are.
    frame.first = static_cast<std::uint32_t>(_out.pointers.size());
    frame.count = static_cast<std::uint32_t>(pointers);
    for (int i = 0; i < pointers; ++i) {
      Engine::PointerInput p;
      const std::string_view* w = &words[3 + 4 * i];
      if (!Number(w[0], p.id) || !FloatBits(w[1], p.position.x) || !FloatBits(w[2], p.position.y) ||
          (w[3] != "0" && w[3] != "1"))
        return Fail("a damaged pointer");
      p.pressed = w[3] == "1";
      _out.pointers.push_back(p);
    }
    _out.frames.push_back(frame);
    return true;
  }

  // The one way for Run to return true. The hash covers the text up to lineStart, including the
  // break just before it, and _position, by now past the end line, must be the end of the text.
  template <std::size_t N>
  bool EndLine(std::string_view (&words)[N], std::size_t lineStart) {
    std::int64_t frames = 0;
    std::uint64_t checksum = 0;
    if (!Number(words[1], frames) || words[2].size() != 16 || !Number(words[2], checksum, 16))
      return Fail("a damaged end line");
    if (frames != static_cast<std::int64_t>(_out.frames.size())) return Fail("frames are missing");
    if (Fnv(kFnvOffset, _text.substr(0, lineStart)) != checksum) return Fail("the checksum does not match");
    if (_position != _text.size()) return Fail("more follows its end line");
    return true;
  }

  std::string_view _text;
  Replay& _out;
  std::string& _error;
  std::size_t _position = 0;
  int _line = 0;
  bool _failed = false;
};

}  // namespace

// Clears out first. After a failure it still holds what was read before the bad line, so use it
// only on true.
bool ParseReplay(std::string_view text, Replay& out, std::string& error) {
  out = Replay{};
  return Parser(text, out, error).Run();
}

bool LoadReplay(const std::string& path, std::string_view gameVersion, Replay& out, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read it: " + ec.message();
    return false;
  }
  if (size > Replay::kMaxBytes) {
    error = "the file is larger than a replay can be";
    return false;
  }
  // Binary mode keeps the bytes as they are on disk, which both the size and the checksum rely on.
  // A failed open shows up in the read below.
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
    error = "cannot read it";
    return false;
  }
  if (!ParseReplay(text, out, error)) return false;
  if (out.gameVersion != gameVersion) {
    error = "it was recorded by galeway " + out.gameVersion + ", this is galeway " + std::string(gameVersion);
    return false;
  }
  return true;
}

// Closing here writes no end line, so ParseReplay refuses a file whose writer never reached Close.
ReplayWriter::~ReplayWriter() {
  if (_file) std::fclose(_file);
}

bool ReplayWriter::Open(const std::string& path, std::string_view gameVersion, std::int32_t seed,
                        int screenWidth, int screenHeight, int levelLimit, std::string& error) {
  _file = std::fopen(path.c_str(), "wb");
  if (!_file) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  _hash = kFnvOffset;
  _frames = 0;
  _failed = false;
  const std::string version(gameVersion.substr(0, 200));
  const int n = std::snprintf(_buffer, sizeof _buffer, "%s %d\ngame %s\nseed %d\nscreen %d %d\nlevels %d\n",
                              std::string(kMagic).c_str(), Replay::kFormat, version.c_str(), seed,
                              screenWidth, screenHeight, levelLimit);
  // snprintf returns the length it needed, not what it stored, hence the clamp.
  Line(_buffer,
       static_cast<std::size_t>(n) < sizeof _buffer ? static_cast<std::size_t>(n) : sizeof _buffer - 1);
  return true;
}

// Header, frames and levels all pass through here to enter the hash. A short write is only
// remembered, for Close to report.
void ReplayWriter::Line(const char* text, std::size_t length) {
  if (!_file) return;
  _hash = Fnv(_hash, {text, length});
  if (std::fwrite(text, 1, length, _file) != length) _failed = true;
}

void ReplayWriter::Frame(float delta, const Engine::PointerInput* pointers, int count) {
  if (count > Replay::kMaxPointers) count = Replay::kMaxPointers;
  std::size_t n = static_cast<std::size_t>(
      std::snprintf(_buffer, sizeof _buffer, "f %08x %d", std::bit_cast<std::uint32_t>(delta), count));
  for (int i = 0; i < count; ++i) {
    const Engine::PointerInput& p = pointers[i];
    // A pointer takes at most 32 characters, so sixteen after the 13 in front make 525, within the
    // buffer. The zero padding gives the 8 digits FloatBits demands.
    n += static_cast<std::size_t>(std::snprintf(
        _buffer + n, sizeof _buffer - n, " %d %08x %08x %d", p.id, std::bit_cast<std::uint32_t>(p.position.x),
        std::bit_cast<std::uint32_t>(p.position.y), p.pressed ? 1 : 0));
  }
  _buffer[n++] = '\n';
  Line(_buffer, n);
  ++_frames;
}

void ReplayWriter::Level(std::string_view scene) {
  // Up to 1016 characters of name, with "level " and the break, make 1023, which fits the buffer.
  std::string_view name = scene.substr(0, Replay::kMaxLine - 8);
  // A name is one line: breaks in it would start another record.
  const int n =
      std::snprintf(_buffer, sizeof _buffer, "level %.*s", static_cast<int>(name.size()), name.data());
  for (int i = 6; i < n; ++i)
    if (_buffer[i] == '\n' || _buffer[i] == '\r') _buffer[i] = ' ';
  _buffer[n] = '\n';
  Line(_buffer, static_cast<std::size_t>(n) + 1);
}

bool ReplayWriter::Close() {
  if (!_file) return false;
  // Written without Line, so the checksum leaves out its own line. fclose flushes buffered data,
  // so its failure counts as a failed write. Clearing _file keeps the destructor from closing
  // again and makes a second Close return false.
  const int n = std::snprintf(_buffer, sizeof _buffer, "end %lld %016llx\n", static_cast<long long>(_frames),
                              static_cast<unsigned long long>(_hash));
  if (std::fwrite(_buffer, 1, static_cast<std::size_t>(n), _file) != static_cast<std::size_t>(n))
    _failed = true;
  if (std::fclose(_file) != 0) _failed = true;
  _file = nullptr;
  return !_failed;
}

}  // namespace GalewayApp
