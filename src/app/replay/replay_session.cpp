/*
 * Records a run frame by frame and plays one back while checking it. When recording, the pointer
 * tap fills a small array during the frame, and FrameDone writes it out with the delta. In
 * playback, NextFrame gives the delta, InputStep feeds the pointers of that same frame, and
 * FrameDone compares level starts and moves on. Both sides notice a new level by a change in the
 * address CurrentLevel returns.
 */
#include "app/replay/replay_session.h"

#include <utility>

#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/log/log.h"
#include "platform/ui_events/event_system.h"
#include "platform/ui_events/pointer_tap.h"
#include "race/level_data.h"
#include "shell/game_data.h"

namespace GalewayApp {
namespace {

// The level last started: its data is new at every level, a repeated level included.
const void* CurrentLevel(std::string_view& scene) {
  // The pointer serves only as an identity to compare. It is null until the level has started, and
  // scene is then left untouched.
  const Mossbank::Galeway::GameData* game = Mossbank::Galeway::GameData::instance.Get();
  const Mossbank::Galeway::LevelAsset* asset = game ? game->levelAsset.Get() : nullptr;
  if (!asset || !game->levelData || !game->levelData->levelStarted) return nullptr;
  scene = asset->sceneName;
  return game->levelData.get();
}

}  // namespace

ReplayRecording::~ReplayRecording() {
  if (Engine::Runtime::TryCurrent()) Engine::PointerTap::Get().Stop();
}

bool ReplayRecording::Start(const std::string& path, std::int32_t seed, int screenWidth, int screenHeight,
                            int levelLimit, std::string& error) {
  // The file comes first, so a failed open leaves no listener behind. The tap is given this
  // object's address, so the object must stay in place until Stop.
  if (!_writer.Open(path, Engine::Application::Version(), seed, screenWidth, screenHeight, levelLimit, error))
    return false;
  Engine::PointerTap::Get().Listen(&ReplayRecording::OnPointers, this);
  return true;
}

void ReplayRecording::OnPointers(void* self, std::span<const Engine::PointerInput> pointers) {
  auto& recording = *static_cast<ReplayRecording*>(self);
  // Each call replaces the list, so the last one before FrameDone is what gets recorded.
  recording._count = 0;
  for (const Engine::PointerInput& p : pointers) {
    if (recording._count == Replay::kMaxPointers) break;
    recording._pointers[static_cast<std::size_t>(recording._count++)] = p;
  }
}

void ReplayRecording::FrameDone(float delta) {
  // The frame goes out before the level line, since the parser ties a level to the frame line
  // ahead of it. Clearing the count keeps old pointers out of a frame in which the tap is not
  // called.
  _writer.Frame(delta, _pointers.data(), _count);
  _count = 0;
  std::string_view scene;
  if (const void* level = CurrentLevel(scene); level && level != _level) {
    _level = level;
    _writer.Level(scene);
  }
}

bool ReplayRecording::Finish() {
  if (Engine::Runtime::TryCurrent()) Engine::PointerTap::Get().Stop();
  return _writer.Close();
}

class ReplayPlayback::InputStep final : public Engine::EngineSystem {
 public:
  explicit InputStep(ReplayPlayback& owner) : _owner(owner) {}
  // Just ahead of the event system, as a person's pointers and the bot's reach it.
  int Order() const override { return Engine::EventSystem::kInputOrder - 10; }
  void OnInput() override { _owner.Feed(); }

 private:
  ReplayPlayback& _owner;
};

ReplayPlayback::ReplayPlayback(Replay replay)
    : _replay(std::move(replay)), _inputStep(std::make_unique<InputStep>(*this)) {}

ReplayPlayback::~ReplayPlayback() {
  // The runtime was given a raw pointer to the step, which must be withdrawn before the step is
  // destroyed.
  if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent()) runtime->RemoveSystem(_inputStep.get());
}

void ReplayPlayback::Start() { Engine::Runtime::Current().AddSystem(_inputStep.get()); }

bool ReplayPlayback::NextFrame(float& delta) {
  // Does not advance: _frame stays put until FrameDone, so Feed picks the pointers that belong to
  // this delta.
  if (!_refusal.empty() || _frame >= _replay.frames.size()) return false;
  delta = _replay.frames[_frame].delta;
  return true;
}

void ReplayPlayback::Feed() {
  if (_frame >= _replay.frames.size()) return;
  const Replay::Frame& frame = _replay.frames[_frame];
  for (std::uint32_t i = 0; i < frame.count; ++i)
    Engine::EventSystem::Feed(_replay.pointers[frame.first + i]);
}

void ReplayPlayback::FrameDone(float) {
  // The index of the frame just run, taken before the step forward. A level recorded at frame 2
  // has to start in the third call, neither sooner nor later.
  const auto frame = static_cast<std::int64_t>(_frame);
  ++_frame;
  std::string_view scene;
  const void* level = CurrentLevel(scene);
  const bool changed = level && level != _level;
  if (changed) _level = level;
  const ReplayLevel* expected = _nextLevel < _replay.levels.size() ? &_replay.levels[_nextLevel] : nullptr;
  if (changed) {
    if (!expected || expected->frame != frame || expected->scene != scene) {
      Refuse("at frame " + std::to_string(frame) + " this run started level \"" + std::string(scene) +
             "\", the recording " +
             (expected ? "started \"" + expected->scene + "\" at frame " + std::to_string(expected->frame)
                       : std::string("no other level")));
      return;
    }
    ++_nextLevel;
  } else if (expected && expected->frame == frame) {
    Refuse("at frame " + std::to_string(frame) + " the recording started level \"" + expected->scene +
           "\", this run did not");
  }
}

void ReplayPlayback::Refuse(std::string reason) {
  // A non-empty _refusal is also the flag that makes NextFrame return false.
  _refusal = "the run strayed from the replay: " + std::move(reason) +
             " (replay with the data directory it was recorded with, or an empty one)";
  Engine::Log::Error("{0}", _refusal);
}

}  // namespace GalewayApp
