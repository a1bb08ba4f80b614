// "Before the first frame": once per behaviour, before its first step, wherever it was created.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "probe.h"

namespace Engine::CoreTests {
namespace {

// The moments at which the checked behaviour can be created: before any frame, inside another
// behaviour's hook, from a routine, or from the end-of-frame queue.
enum class SpawnPoint { Setup, OtherStart, PhysicsStep, FrameStep, Routine, AfterFrame, EndOfFrame };

struct SpawnCase {
  const char* name;
  SpawnPoint where;
  std::int64_t firstFrame;  // the frame of the spawned behaviour's first OnFrame
};

class FirstFrameTest : public CoreTest, public ::testing::WithParamInterface<SpawnCase> {
 protected:
  // Spawns "n", which checks on every step that its OnBeforeFirstFrame ran exactly once before.
  void SpawnChecked() {
    spawned = Spawn<PhaseProbe>("n", nullptr, [this](PhaseProbe& n) {
      n.onStart = [this](Probe&) { startFrame = Time::FrameCount(); };
      auto check = [this](Probe& self) {
        // Zero here means a step came before the start hook, and two means the hook ran again.
        // Counting violations instead of asserting lets every step of every frame be checked.
        if (self.starts != 1) ++violations;
        if (firstStepFrame < 0) firstStepFrame = Time::FrameCount();
      };
      n.onPhysics = check;
      n.onAfterFrame = check;
      n.onFrame = [this, check](Probe& self) {
        check(self);
        if (firstFrame < 0) firstFrame = Time::FrameCount();
      };
    });
  }

  PhaseProbe* spawned = nullptr;
  // -1 marks "not seen yet", so the two step fields keep the first frame they see and later frames
  // leave them alone.
  std::int64_t startFrame = -1;
  std::int64_t firstStepFrame = -1;
  std::int64_t firstFrame = -1;
  int violations = 0;
};

// The callback is taken by value so that it lives in the coroutine's own frame and is still there
// after the wait.
Routine SpawnOnNextFrame(std::function<void()> spawn) {
  co_await NextFrame();
  spawn();
}

TEST_P(FirstFrameTest, RunsOnceBeforeTheFirstStepOfABehaviourCreatedAnywhere) {
  const SpawnCase& c = GetParam();
  bool done = false;
  auto spawnAt = [&](SpawnPoint at) {
    // at is copied because the parameter is gone once spawnAt returns, while c and done live in
    // the test body until the frames have run. The done flag is needed because the step hooks fire
    // every frame and would otherwise spawn again and overwrite spawned.
    return [&, at](Probe&) {
      if (c.where != at || done) return;
      done = true;
      SpawnChecked();
    };
  };
  auto* spawner = Spawn<PhaseProbe>("s", nullptr, [&](PhaseProbe& s) {
    s.onStart = spawnAt(SpawnPoint::OtherStart);
    s.onPhysics = spawnAt(SpawnPoint::PhysicsStep);
    s.onFrame = spawnAt(SpawnPoint::FrameStep);
    s.onAfterFrame = spawnAt(SpawnPoint::AfterFrame);
  });
  if (c.where == SpawnPoint::Setup) SpawnChecked();
  if (c.where == SpawnPoint::Routine) spawner->StartRoutine(SpawnOnNextFrame([this] { SpawnChecked(); }));
  if (c.where == SpawnPoint::EndOfFrame) runtime.QueueEndOfFrame([this] { SpawnChecked(); });
  Frame(4);
  ASSERT_NE(nullptr, spawned);
  EXPECT_EQ(1, spawned->starts);
  EXPECT_EQ(0, violations);
  EXPECT_EQ(c.firstFrame, firstFrame);
  EXPECT_EQ(c.firstFrame, startFrame);
  EXPECT_EQ(c.firstFrame, firstStepFrame);
  // Four frames run in all: a behaviour first visited in frame 1 has 4 visits, one first visited
  // in frame 2 has 3.
  EXPECT_EQ(5 - c.firstFrame, spawned->frames);
}

// What is created up to the physics step still joins frame 1. From the frame step on, it waits for
// frame 2. The routine is started before frame 1 but resumes after that frame's frame steps, so
// its spawn also falls in frame 2.
INSTANTIATE_TEST_SUITE_P(Points, FirstFrameTest,
                         ::testing::Values(SpawnCase{"Setup", SpawnPoint::Setup, 1},
                                           SpawnCase{"OtherStart", SpawnPoint::OtherStart, 1},
                                           SpawnCase{"PhysicsStep", SpawnPoint::PhysicsStep, 1},
                                           SpawnCase{"FrameStep", SpawnPoint::FrameStep, 2},
                                           SpawnCase{"Routine", SpawnPoint::Routine, 2},
                                           SpawnCase{"AfterFrame", SpawnPoint::AfterFrame, 2},
                                           SpawnCase{"EndOfFrame", SpawnPoint::EndOfFrame, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Disabling and re-enabling a behaviour around the moment it joins the frame steps.
struct ToggleCase {
  const char* name;
  // Wires the toggle into n (spawned second) or other (spawned first, so it joins first).
  std::function<void(Probe& n, Probe& other, const std::function<void(Probe&)>& toggle)> wire;
};

class JoinToggleTest : public CoreTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(JoinToggleTest, ABehaviourIsVisitedOncePerFrameAndStartsOnce) {
  const ToggleCase& c = GetParam();
  bool toggled = false;
  Probe* target = nullptr;
  auto toggle = [&](Probe&) {
    if (toggled || !target) return;
    // Set before the calls below, since enabling runs the enable hook, which in the OwnFirstEnable
    // case is this same toggle and would recurse.
    toggled = true;
    target->SetEnabled(false);
    target->SetEnabled(true);
  };
  Probe* other = Spawn("other");
  Probe* n = Spawn<Probe>("n", nullptr, [&](Probe& p) {
    // target must be set before the hooks are wired, because n's very first enable may already
    // call the toggle.
    target = &p;
    c.wire(p, *other, toggle);
  });
  std::vector<int> frames;
  for (int i = 0; i < 3; ++i) {
    Frame();
    frames.push_back(n->frames);
  }
  EXPECT_TRUE(toggled);
  // Joining twice would make the count jump by two in a frame; losing the place would make it
  // stand still.
  EXPECT_THAT(frames, ::testing::ElementsAre(1, 2, 3));
  EXPECT_EQ(1, n->starts);
}

INSTANTIATE_TEST_SUITE_P(
    Points, JoinToggleTest,
    ::testing::Values(
        ToggleCase{"OwnFirstEnable", [](Probe& n, Probe&, const auto& toggle) { n.onEnable = toggle; }},
        ToggleCase{"OwnStart", [](Probe& n, Probe&, const auto& toggle) { n.onStart = toggle; }},
        ToggleCase{"OwnFirstFrame", [](Probe& n, Probe&, const auto& toggle) { n.onFrame = toggle; }},
        // other joins first; its start hook reaches n while n waits in the same batch.
        ToggleCase{"OtherStart", [](Probe&, Probe& other, const auto& toggle) { other.onStart = toggle; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine::CoreTests
