/*
 * Runs RunHeadlessLoop on a real runtime and checks why the loop ended and after how many frames.
 * Behaviours in the scene play the game's part: one counts frames and quit notices and can quit by
 * itself, the other raises the stop flag in the middle of a frame. The runtime must exist before
 * the objects, and these must be set up before the loop, which returns only when the run is over.
 */
#include "app/headless_loop.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace GalewayApp {
namespace {

class FrameCounter : public Engine::Behaviour {
  ENGINE_OBJECT(FrameCounter, "Tests.App.FrameCounter", Engine::Behaviour)
 public:
  int frames = 0;
  int quits = 0;
  // Frames are counted from 1, so -1 matches none and the counter does not quit.
  int quitAtFrame = -1;  // asks the application to quit from inside this frame
  float lastDelta = 0.0f;
  void OnFrame() override {
    ++frames;
    // The unscaled time shows the loop's own step, whatever the time scale.
    lastDelta = Engine::Time::UnscaledDeltaTime();
    if (frames == quitAtFrame) Engine::Runtime::Current().Quit();
  }
  void OnQuitting() override { ++quits; }
};

class Stopper : public Engine::Behaviour {
  ENGINE_OBJECT(Stopper, "Tests.App.Stopper", Engine::Behaviour)
 public:
  std::atomic<bool>* flag = nullptr;
  int frames = 0;
  void OnFrame() override {
    if (++frames == 3) flag->store(true);
  }
};

struct LoopCase {
  const char* label;
  // Without a value this limit does not apply.
  std::optional<int> frames;
  std::optional<int> maxFrames;
  int quitAtFrame;
  HeadlessLoopEnd end;
  int framesRun;
};

TEST(HeadlessLoopTest, EndsByQuitOrFrameLimit) {
  // When both limits fall on the same frame, as with 4 and 4, the wanted frame count wins and the
  // run is a normal quit. With 10 and 3 the upper limit comes first and the run fails after 3
  // frames.
  const LoopCase cases[] = {
      {"--frames runs that many then quits", 5, std::nullopt, -1, HeadlessLoopEnd::Quit, 5},
      {"--frames equal to --max-frames is not a failure", 4, 4, -1, HeadlessLoopEnd::Quit, 4},
      {"--max-frames below --frames fails", 10, 3, -1, HeadlessLoopEnd::FrameLimitReached, 3},
      {"the game quits before the limit", std::nullopt, 50, 7, HeadlessLoopEnd::Quit, 7},
      {"the game never quits", std::nullopt, 6, -1, HeadlessLoopEnd::FrameLimitReached, 6},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new runtime per case, since the last one may already have been asked to quit.
    Engine::Runtime runtime;
    auto* counter = Engine::SceneObject::Create("counter")->AddComponent<FrameCounter>();
    counter->quitAtFrame = c.quitAtFrame;
    HeadlessLoopSettings settings;
    settings.frames = c.frames;
    settings.maxFrames = c.maxFrames;
    HeadlessLoopResult result = RunHeadlessLoop(runtime, settings);
    EXPECT_EQ(c.end, result.end);
    EXPECT_EQ(c.framesRun, result.framesRun);
    EXPECT_EQ(c.framesRun, counter->frames);
    EXPECT_FLOAT_EQ(1.0f / 60.0f, counter->lastDelta);
    // Quit hooks run exactly once on a normal end, never when the limit is hit.
    EXPECT_EQ(c.end == HeadlessLoopEnd::Quit ? 1 : 0, counter->quits);
  }
}

TEST(HeadlessLoopTest, AStopRequestQuitsTheNormalWay) {
  Engine::Runtime runtime;
  auto* counter = Engine::SceneObject::Create("counter")->AddComponent<FrameCounter>();
  std::atomic<bool> stop{false};
  HeadlessLoopSettings settings;
  settings.maxFrames = 100;
  // Only the address is handed over, so the flag has to outlive the loop.
  settings.stopRequested = &stop;
  // The stop flag goes up inside the third frame, as a signal handler would raise it.
  Engine::SceneObject::Create("stopper")->AddComponent<Stopper>()->flag = &stop;
  HeadlessLoopResult result = RunHeadlessLoop(runtime, settings);
  EXPECT_EQ(HeadlessLoopEnd::Quit, result.end);
  // The third frame runs to its end and no fourth one starts; the limit of 100 only keeps a
  // failing test from running on.
  EXPECT_EQ(3, result.framesRun);
  EXPECT_EQ(1, counter->quits);
}

}  // namespace
}  // namespace GalewayApp
