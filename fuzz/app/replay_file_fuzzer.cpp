// Parses replay files made of arbitrary bytes. A file the parser takes must hold frames whose
// pointers lie inside the pointer list, counts within bounds, finite deltas and levels in frame order.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GalewayApp::Replay replay;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!GalewayApp::ParseReplay(text, replay, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::size_t pointers = 0;
  for (const GalewayApp::Replay::Frame& frame : replay.frames) {
    if (frame.count > GalewayApp::Replay::kMaxPointers || frame.first != pointers) std::abort();
    if (!(frame.delta >= 0.0f) || frame.delta - frame.delta != 0.0f) std::abort();
    pointers += frame.count;
  }
  if (pointers != replay.pointers.size()) std::abort();
  std::int64_t previous = -1;
  for (const GalewayApp::ReplayLevel& level : replay.levels) {
    if (level.frame < previous || level.frame >= static_cast<std::int64_t>(replay.frames.size()))
      std::abort();
    previous = level.frame;
  }
  if (replay.screenWidth <= 0 || replay.screenHeight <= 0) std::abort();
  return 0;
}
