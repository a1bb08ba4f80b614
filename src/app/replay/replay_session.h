#pragma once
// --record and --replay around the frame loop. A recording writes each frame's delta and the
// pointers the event system took in it, and each level as it starts. A replay runs the recorded
// deltas, feeds the recorded pointers just ahead of the event system (the window's own are kept
// out), and checks that the levels come in the recorded order: a run that strays is refused, since
// its report would not be the recorded one.

#include <array>
#include <memory>
#include <span>
#include <string>

#include "app/frame_hooks.h"
#include "app/replay/replay_file.h"
#include "platform/core/engine_system.h"
#include "platform/ui_events/pointer_input.h"

namespace GalewayApp {

class ReplayRecording final : public FrameHooks {
 public:
  ReplayRecording() = default;
  ~ReplayRecording() override;

  // Opens the file and starts listening to the current runtime's event system; false with error set.
  bool Start(const std::string& path, std::int32_t seed, int screenWidth, int screenHeight, int levelLimit,
             std::string& error);
  void FrameDone(float delta) override;
  // Writes the end line; false when the file could not be written in full.
  bool Finish();

 private:
  static void OnPointers(void* self, std::span<const Engine::PointerInput> pointers);

  ReplayWriter _writer;
  std::array<Engine::PointerInput, Replay::kMaxPointers> _pointers{};
  int _count = 0;
  const void* _level = nullptr;
};

class ReplayPlayback final : public FrameHooks {
 public:
  explicit ReplayPlayback(Replay replay);
  ~ReplayPlayback() override;

  // Joins the current runtime's input phase.
  void Start();
  bool NextFrame(float& delta) override;
  void FrameDone(float delta) override;
  bool TakesWindowPointers() const override { return false; }

  // Set when the run strayed from the recording; the run then ends.
  const std::string& Refusal() const { return _refusal; }

 private:
  class InputStep;
  void Feed();
  void Refuse(std::string reason);

  Replay _replay;
  std::size_t _frame = 0;
  std::size_t _nextLevel = 0;
  const void* _level = nullptr;
  std::string _refusal;
  std::unique_ptr<InputStep> _inputStep;
};

}  // namespace GalewayApp
