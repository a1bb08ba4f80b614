#pragma once
// A recorded run: the game version and seed it was made with, the screen size, the level limit, the
// frame delta and the pointers the event system took in every frame, and which level started when.
//
// The file is text, one record a line:
//   galeway-replay 1
//   game <version>
//   seed <seed>
//   screen <width> <height>
//   levels <limit, 0 for none>
//   f <delta> <count> [<id> <x> <y> <pressed 0|1>]...   one line per frame, in order
//   level <scene name>                                  after the frame in which it started
//   end <frame count> <checksum>
// Numbers in a frame line are the float's bits in 8 hex digits, so a replay gives back exactly what
// was recorded. The checksum is the 64-bit FNV-1a of every byte before the end line, in 16 hex digits.
// Reading is bounded: at most kMaxBytes, lines of at most kMaxLine characters, at most
// kMaxPointers pointers a frame; anything else is refused with the line and the reason.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui_events/pointer_input.h"

namespace GalewayApp {

struct ReplayLevel {
  std::int64_t frame = 0;  // the index of the frame in which it started
  std::string scene;
};

struct Replay {
  static constexpr int kFormat = 1;
  static constexpr std::size_t kMaxBytes = 64u << 20;
  static constexpr std::size_t kMaxLine = 1024;
  static constexpr int kMaxPointers = 16;

  struct Frame {
    float delta = 0.0f;
    std::uint32_t first = 0;  // into pointers
    std::uint32_t count = 0;
  };

  std::string gameVersion;
  std::int32_t seed = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  int levelLimit = 0;
  std::vector<Frame> frames;
  std::vector<Engine::PointerInput> pointers;
  std::vector<ReplayLevel> levels;
};

// Parses a whole replay file's text; false with error set (naming the line) when it is damaged.
bool ParseReplay(std::string_view text, Replay& out, std::string& error);
// Reads and parses the file at path, refusing one from another game version; false with error set.
bool LoadReplay(const std::string& path, std::string_view gameVersion, Replay& out, std::string& error);

// Writes a replay as it happens: the header at Open, a line per frame and per level, the end line at
// Close. Lines are formatted into a fixed buffer, so writing a frame allocates nothing.
class ReplayWriter {
 public:
  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  // False with error set when the file cannot be made.
  bool Open(const std::string& path, std::string_view gameVersion, std::int32_t seed, int screenWidth,
            int screenHeight, int levelLimit, std::string& error);
  bool IsOpen() const { return _file != nullptr; }
  void Frame(float delta, const Engine::PointerInput* pointers, int count);
  void Level(std::string_view scene);
  // Writes the end line and closes; false when any write failed.
  bool Close();

 private:
  void Line(const char* text, std::size_t length);

  std::FILE* _file = nullptr;
  std::uint64_t _hash = 0;
  std::int64_t _frames = 0;
  bool _failed = false;
  char _buffer[Replay::kMaxLine + 1] = {};
};

}  // namespace GalewayApp
