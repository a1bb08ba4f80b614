// Frame-driven routines: the waits, nesting, and the rules that stop them.

#include "platform/core/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/time.h"
#include "platform/log/log_sinks.h"
#include "probe.h"

namespace Engine::CoreTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Owns routines; takes part in no frame step.
class Host : public Behaviour {
  // Nothing but the engine's type registration goes in here: the tests need a component to own
  // routines, and with no hooks overridden it adds no entries of its own to the journal.
  ENGINE_OBJECT(Host, "CoreTests.Host", Behaviour)
};

// The frame number follows the '@', so "r" noted during frame 2 becomes "r@2", and anything noted
// before the first frame ends in "@0". The '@' also sets these entries apart from the "name.hook"
// ones a Probe writes, so a label here needs no further prefix.
void Mark(const std::string& what) { Note(what + "@" + std::to_string(Time::FrameCount())); }

// Journal entries written by Mark, in order.
Calls Marks() {
  // Copies the marks and leaves the journal as it is, unlike Take, so a second call returns the
  // earlier marks again along with the new ones. Expectations later in a test therefore list
  // everything since its start.
  Calls out;
  for (const auto& entry : Journal())
    if (entry.find('@') != std::string::npos) out.push_back(entry);
  return out;
}

// Sets a flag when the routine frame holding it goes away.
struct FrameWitness {
  // Not owned, and written when the witness is destroyed, so the flag has to outlive the routine.
  // Build the witness in place as a named local: the destructor of a temporary copy would set the
  // flag too early.
  bool* gone;
  ~FrameWitness() { *gone = true; }
};

// The name is taken by value so that the coroutine frame owns it across the waits; a reference to
// a caller's temporary would dangle after the first one. Each pass waits before it marks, so a
// count of 3 started before frame 1 gives marks on frames 1, 2 and 3, and a count of 0 ends
// without waiting at all.
Routine Steps(std::string name, int count) {
  for (int i = 0; i < count; ++i) {
    co_await NextFrame();
    Mark(name);
  }
}

// Has no way out of its loop, so the flag turns true only when the suspended frame is destroyed
// from outside. That makes it the proof that a stop really frees the routine and does not merely
// cease to resume it.
Routine Forever(std::string name, bool* gone) {
  FrameWitness witness{gone};
  for (;;) {
    co_await NextFrame();
    Mark(name);
  }
}

class RoutineTest : public CoreTest {
 protected:
  // Routines still running when a test ends would outlive its locals.
  ~RoutineTest() override { runtime.Routines().StopAll(); }
  // A member and not a local, because StopAll in the destructor may still destroy a FrameWitness
  // that writes here, and the locals of the test body are gone by then. A test that passes a local
  // flag instead must see its routine end before the body returns.
  bool gone = false;

  // The object is active from the start, so routines can be started on the result straight away.
  // Pass a parent to test what happens to the owner when something above it changes.
  Host* MakeHost(const std::string& name = "owner", Transform* parent = nullptr) {
    SceneObject* object = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name);
    return object->AddComponent<Host>();
  }
};

// ---------------------------------------------------------------------------------------------
// Waiting one frame, from wherever the routine was started

enum class StartPoint { Setup, BeforeFirstFrame, PhysicsStep, FrameStep, InsideRoutine, AfterFrame };

struct NextFrameCase {
  // Becomes part of the GoogleTest test name, so it must be unique within its table and hold only
  // letters and digits.
  const char* name;
  StartPoint where;
  Calls marks;
};

class NextFrameTest : public RoutineTest, public ::testing::WithParamInterface<NextFrameCase> {};

// Starts the second routine while the runtime is in the middle of resuming this one, on frame 1.
// The new routine must not be picked up by that same pass, so its first mark belongs to frame 2.
Routine StartStepsLater(Behaviour* owner) {
  co_await NextFrame();
  owner->StartRoutine(Steps("r", 3));
}

TEST_P(NextFrameTest, ResumesOnTheFollowingFrameOnly) {
  const NextFrameCase& c = GetParam();
  bool started = false;
  // Builds the hook for one start point. All four hooks are installed in every case, but only the
  // one matching the case acts, and the started flag limits it to its first call, as most of these
  // hooks run again on later frames. The start point is captured by value because the parameter is
  // gone once startAt returns, while the case and the flag live as long as the test body.
  auto startAt = [&](StartPoint at) {
    return [&, at](Probe& self) {
      if (c.where != at || started) return;
      started = true;
      self.StartRoutine(Steps("r", 3));
    };
  };
  auto* probe = Spawn<PhaseProbe>("p", nullptr, [&](PhaseProbe& p) {
    p.onStart = startAt(StartPoint::BeforeFirstFrame);
    p.onPhysics = startAt(StartPoint::PhysicsStep);
    p.onFrame = startAt(StartPoint::FrameStep);
    p.onAfterFrame = startAt(StartPoint::AfterFrame);
  });
  // Started before any frame has run, so the first wait ends on frame 1. The start from inside a
  // routine also begins here, but spends frame 1 on its own wait first.
  if (c.where == StartPoint::Setup) probe->StartRoutine(Steps("r", 3));
  if (c.where == StartPoint::InsideRoutine) probe->StartRoutine(StartStepsLater(probe));
  // The latest expected mark falls on frame 4, so the fifth frame would show one mark too many.
  Frame(5);
  EXPECT_EQ(c.marks, Marks());
}

// Setup starts on frame 0 and marks frames 1 to 3. The other points all start during frame 1 and
// mark frames 2 to 4, whichever step of the frame they belong to: a wait for the next frame is not
// met within the frame that began it.
INSTANTIATE_TEST_SUITE_P(
    Points, NextFrameTest,
    ::testing::Values(NextFrameCase{"Setup", StartPoint::Setup, {"r@1", "r@2", "r@3"}},
                      NextFrameCase{"BeforeFirstFrame", StartPoint::BeforeFirstFrame, {"r@2", "r@3", "r@4"}},
                      NextFrameCase{"PhysicsStep", StartPoint::PhysicsStep, {"r@2", "r@3", "r@4"}},
                      NextFrameCase{"FrameStep", StartPoint::FrameStep, {"r@2", "r@3", "r@4"}},
                      NextFrameCase{"InsideRoutine", StartPoint::InsideRoutine, {"r@2", "r@3", "r@4"}},
                      NextFrameCase{"AfterFrame", StartPoint::AfterFrame, {"r@2", "r@3", "r@4"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  Host* host = MakeHost();
  // The flag is a parameter and not a capture, because parameters are copied into the coroutine
  // frame while captures stay in the lambda object and are lost if that goes before the routine
  // resumes.
  auto body = [](bool* reached) -> Routine {
    *reached = true;
    co_await NextFrame();
  };
  bool reached = false;
  RoutineHandle handle = host->StartRoutine(body(&reached));
  EXPECT_TRUE(reached);
  EXPECT_TRUE(runtime.Routines().IsRunning(handle));
  // The one wait ends here and the body runs off its end, which releases the routine: the handle
  // no longer counts as running and the scheduler's count returns to zero.
  Frame();
  EXPECT_FALSE(runtime.Routines().IsRunning(handle));
  EXPECT_EQ(0u, runtime.Routines().Count());
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsFinishesInsideStart) {
  auto body = [](bool* reached) -> Routine {
    *reached = true;
    // The co_return is what makes this lambda a coroutine, as it has no co_await to do so.
    co_return;
  };
  bool reached = false;
  // With nothing left to run there is nothing to refer to, so the handle is null. A null handle
  // alone is therefore no sign of failure; the body did run.
  EXPECT_TRUE(MakeHost()->StartRoutine(body(&reached)).IsNull());
  EXPECT_TRUE(reached);
  EXPECT_EQ(0u, runtime.Routines().Count());
}

// ---------------------------------------------------------------------------------------------
// Waiting for time

struct SecondsCase {
  const char* name;
  float timeScale;
  // Chooses WaitForSecondsRealtime, which ignores the time scale, over WaitForSeconds.
  bool realtime;
  float seconds;
  Calls marks;  // over eight frames of kFrame seconds
};

class WaitSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

Routine WaitThenMark(float seconds, bool realtime) {
  if (realtime) {
    co_await WaitForSecondsRealtime(seconds);
  } else {
    co_await WaitForSeconds(seconds);
  }
  Mark("done");
}

TEST_P(WaitSecondsTest, ResumesOnceTheTimeHasPassed) {
  const SecondsCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  MakeHost()->StartRoutine(WaitThenMark(c.seconds, c.realtime));
  Frame(8);
  EXPECT_EQ(c.marks, Marks());
}

// A frame adds 0.125 s times the scale, and the wait ends on the first frame where the sum reaches
// the target. For 0.25 s that is frame 2 at full speed and frame 4 at half speed, where a frame
// adds 0.0625 s; at scale 0 it does not come within the eight frames. BetweenFrames asks for
// 0.3125 s: two frames give 0.25, three give 0.375, so it ends on frame 3. A wait of zero still
// costs one frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitSecondsTest,
    ::testing::Values(SecondsCase{"Scaled", 1.0f, false, 2 * kFrame, {"done@2"}},
                      SecondsCase{"HalfSpeed", 0.5f, false, 2 * kFrame, {"done@4"}},
                      SecondsCase{"Paused", 0.0f, false, 2 * kFrame, {}},
                      SecondsCase{"RealtimeWhilePaused", 0.0f, true, 2 * kFrame, {"done@2"}},
                      SecondsCase{"Zero", 1.0f, false, 0.0f, {"done@1"}},
                      SecondsCase{"BetweenFrames", 1.0f, false, 2.5f * kFrame, {"done@3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Waiting for a condition

Routine AwaitFlag(const bool* flag) {
  // The condition may be a temporary here because it captures just a pointer. It reads the flag
  // through that pointer at every check, so the caller's bool must outlive the routine.
  co_await WaitUntil([flag] { return *flag; });
  Mark("flag");
  co_await WaitWhile([flag] { return *flag; });
  Mark("cleared");
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileResumeOnTheFrameTheConditionChanges) {
  bool flag = false;
  MakeHost()->StartRoutine(AwaitFlag(&flag));
  Frame(2);
  EXPECT_THAT(Marks(), IsEmpty());
  // Set between frames 2 and 3, so frame 3 is the first to find it true. The routine then passes
  // straight into WaitWhile, which holds through frames 4 and 5 until the flag is cleared before
  // frame 6.
  flag = true;
  Frame();
  EXPECT_THAT(Marks(), ElementsAre("flag@3"));
  Frame(2);
  flag = false;
  Frame();
  EXPECT_THAT(Marks(), ElementsAre("flag@3", "cleared@6"));
}

// The condition's captures must outlive the wait even when they own memory.
Routine AwaitText(std::string expected, const std::string* text, bool* gone) {
  FrameWitness witness{gone};
  // Being a named local, the condition lives in the coroutine frame and keeps its string for as
  // long as the wait may check it.
  auto matches = [expected, text] { return *text == expected; };
  co_await WaitUntil(matches);
  Mark("matched " + expected);
}

TEST_F(RoutineTest, NamedConditionWithOwningCapturesSurvivesTheWait) {
  std::string text = "no";
  // Sixty-four characters are too many for the usual small-string buffer, so the captured copy
  // owns heap memory, and a condition that did not survive the wait would read freed storage.
  MakeHost()->StartRoutine(AwaitText(std::string(64, 'y'), &text, &gone));
  Frame(2);
  text = std::string(64, 'y');
  Frame();
  EXPECT_THAT(Marks(), ElementsAre("matched " + std::string(64, 'y') + "@3"));
  EXPECT_TRUE(gone);
}

// A temporary condition whose captures own memory is refused at compile time; a named one, a
// std::function and a condition with plain captures are taken.
template <class F>
concept AcceptedByWaitUntil = requires(F&& f) {
  // Inside the concept f is an lvalue, and std::forward restores how it was passed: a plain type F
  // tests a temporary, F& a named object. The assertions below rely on this to tell the two apart.
  WaitUntil(std::forward<F>(f));
};
template <class F>
concept AcceptedByWaitWhile = requires(F&& f) {
  WaitWhile(std::forward<F>(f));
};

using OwningCondition = decltype([s = std::string()] { return s.empty(); });
using PlainCondition = decltype([p = static_cast<const bool*>(nullptr)] { return *p; });
// These are checked while compiling, so a broken rule stops the build. The closure types are named
// by aliases because each lambda expression has a type of its own, and the same type must be tried
// both as a temporary and as a named object.
static_assert(!AcceptedByWaitUntil<OwningCondition>);
static_assert(!AcceptedByWaitWhile<OwningCondition>);
static_assert(AcceptedByWaitUntil<OwningCondition&>);
static_assert(AcceptedByWaitUntil<const OwningCondition&>);
static_assert(AcceptedByWaitUntil<PlainCondition>);
static_assert(AcceptedByWaitUntil<std::function<bool()>>);
static_assert(AcceptedByWaitWhile<std::function<bool()>&>);

// ---------------------------------------------------------------------------------------------
// Nested routines

Routine Outer() {
  Mark("outer.begin");
  co_await Steps("inner", 2);
  Mark("outer.after");
  // A nested routine that never waits costs no frame, so "outer.end" follows "outer.after" within
  // the same frame.
  co_await Steps("none", 0);
  Mark("outer.end");
}

Routine Deep() {
  co_await Outer();
  Mark("deep.end");
}

TEST_F(RoutineTest, AwaitingANestedRoutineContinuesOnTheFrameItEnds) {
  // Deep, Outer and Steps make three levels. Outer begins during the start, on frame 0. The inner
  // steps end on frame 2, and every level above continues in that same frame, since returning from
  // a nested routine adds no frame of delay. Frames 3 and 4 show that nothing runs twice.
  MakeHost()->StartRoutine(Deep());
  Frame(4);
  EXPECT_THAT(Marks(), ElementsAre("outer.begin@0", "inner@1", "inner@2", "outer.after@2", "outer.end@2",
                                   "deep.end@2"));
  EXPECT_EQ(0u, runtime.Routines().Count());
}

Routine AwaitForever(bool* outerGone, bool* innerGone) {
  // Each level has a flag of its own, so the test can tell that the awaited frame is freed and not
  // just the one whose handle was stopped.
  FrameWitness witness{outerGone};
  co_await Forever("inner", innerGone);
  Mark("outer.after");
}

TEST_F(RoutineTest, StoppingARoutineStopsTheRoutineItAwaits) {
  Host* host = MakeHost();
  bool outerGone = false;
  bool innerGone = false;
  RoutineHandle handle = host->StartRoutine(AwaitForever(&outerGone, &innerGone));
  Frame(2);
  // Only the outer routine has a handle, so the stop has to reach the inner one through it. Both
  // flags are checked before another frame runs: the frames are freed by the time StopRoutine
  // returns.
  host->StopRoutine(handle);
  EXPECT_TRUE(outerGone);
  EXPECT_TRUE(innerGone);
  Frame(2);
  EXPECT_THAT(Marks(), ElementsAre("inner@1", "inner@2"));
  EXPECT_EQ(0u, runtime.Routines().Count());
}

// ---------------------------------------------------------------------------------------------
// Stopping

TEST_F(RoutineTest, StopByHandleEndsOnlyThatRoutineAndFreesIt) {
  Host* host = MakeHost();
  bool firstGone = false;
  bool secondGone = false;
  RoutineHandle first = host->StartRoutine(Forever("a", &firstGone));
  RoutineHandle second = host->StartRoutine(Forever("b", &secondGone));
  Frame();
  host->StopRoutine(first);
  EXPECT_TRUE(firstGone);
  EXPECT_FALSE(runtime.Routines().IsRunning(first));
  EXPECT_TRUE(runtime.Routines().IsRunning(second));
  host->StopRoutine(first);  // twice is harmless
  Frame();
  EXPECT_THAT(Marks(), ElementsAre("a@1", "b@1", "b@2"));
  // Also needed for the local flags: with b still suspended at the end of the test, its witness
  // would write to secondGone after that had gone.
  host->StopAllRoutines();
  EXPECT_TRUE(secondGone);
  EXPECT_EQ(0u, runtime.Routines().Count());
}

// Takes a pointer to the handle because the handle does not exist until StartRoutine returns,
// which is after this body has begun. The wait on the first line must stay ahead of the read, or
// the handle would still be null.
Routine StopsItself(Behaviour* owner, const RoutineHandle* own) {
  co_await NextFrame();
  owner->StopRoutine(*own);
  Mark("after stop");  // runs on to its next wait
  co_await NextFrame();
  Mark("never");
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
  Host* host = MakeHost();
  RoutineHandle handle;
  // Declared on its own line first, so that its address can be passed to the very call that fills
  // it.
  handle = host->StartRoutine(StopsItself(host, &handle));
  Frame(3);
  EXPECT_THAT(Marks(), ElementsAre("after stop@1"));
  EXPECT_FALSE(runtime.Routines().IsRunning(handle));
}

struct OwnerCase {
  const char* name;
  // owner sits on "owner", a child of "parent", next to a sibling component.
  std::function<void(Host& owner, Host& sibling)> act;
  // A value of 4 means the routine survives the change, 2 that it stops at once, and 3 that it
  // still gets the routine step of the frame in which the change was made final.
  int lastMark;  // the routine marks every frame; the change comes after frame 2, the test ends after 4
};

class RoutineOwnerTest : public RoutineTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(RoutineOwnerTest, OwnerChangesStopTheRoutineOnlyWhenTheObjectGoesAway) {
  const OwnerCase& c = GetParam();
  Host* parent = MakeHost("parent");
  Host* owner = MakeHost("owner", parent->GetTransform());
  Host* sibling = owner->GetSceneObject()->AddComponent<Host>();
  RoutineHandle handle = owner->StartRoutine(Forever("r", &gone));
  Frame(2);
  // Some cases destroy the owner or its whole object here, so after this call only the handle and
  // the fixture may be used, not the component pointers.
  c.act(*owner, *sibling);
  Frame(2);
  const bool keepsRunning = c.lastMark == 4;
  EXPECT_EQ(keepsRunning, runtime.Routines().IsRunning(handle));
  EXPECT_EQ(!keepsRunning, gone);
  Calls expected;
  for (int frame = 1; frame <= c.lastMark; ++frame) expected.push_back("r@" + std::to_string(frame));
  EXPECT_EQ(expected, Marks());
}

// Disabling the component or losing a sibling leaves the routine alone. Deactivating the object,
// directly or through a parent, and destroying the owner or its object end it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineOwnerTest,
    ::testing::Values(
        OwnerCase{"DisableComponent", [](Host& o, Host&) { o.SetEnabled(false); }, 4},
        OwnerCase{"DestroySibling", [](Host&, Host& s) { DestroyImmediate(&s); }, 4},
        OwnerCase{"DeactivateObject", [](Host& o, Host&) { o.GetSceneObject()->SetActive(false); }, 2},
        OwnerCase{"DeactivateParent",
                  [](Host& o, Host&) { o.GetTransform()->GetParent()->GetSceneObject()->SetActive(false); },
                  2},
        OwnerCase{"DeactivateAndReactivate",
                  [](Host& o, Host&) {
                    // Switching the object back on does not revive the routine, although both
                    // calls happen between two frames.
                    o.GetSceneObject()->SetActive(false);
                    o.GetSceneObject()->SetActive(true);
                  },
                  2},
        OwnerCase{"MoveUnderInactiveParent",
                  [](Host& o, Host&) {
                    auto* hidden = SceneObject::Create("hidden");
                    // Deactivated before the move, so that it is the change of parent alone that
                    // makes the owner inactive.
                    hidden->SetActive(false);
                    o.GetTransform()->SetParent(hidden->GetTransform());
                  },
                  2},
        OwnerCase{"DestroyObjectNow", [](Host& o, Host&) { DestroyImmediate(o.GetSceneObject()); }, 2},
        // Destruction at the end of the frame leaves that frame's routine step running.
        OwnerCase{"DestroyObjectAtFrameEnd", [](Host& o, Host&) { Destroy(o.GetSceneObject()); }, 3},
        OwnerCase{"DestroyParentAtFrameEnd",
                  [](Host& o, Host&) { Destroy(o.GetTransform()->GetParent()->GetSceneObject()); }, 3},
        OwnerCase{"DestroyComponentNow", [](Host& o, Host&) { DestroyImmediate(&o); }, 2},
        OwnerCase{"DestroyComponentAtFrameEnd", [](Host& o, Host&) { Destroy(&o); }, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, StartingOnAnInactiveObjectFailsWithAnError) {
  CaptureLogSink log;
  Host* host = MakeHost("sleeper");
  host->GetSceneObject()->SetActive(false);
  // A routine that finishes at once returns a null handle as well, so it is the logged error that
  // shows this start was refused.
  EXPECT_TRUE(host->StartRoutine(Forever("r", &gone)).IsNull());
  EXPECT_THAT(log.Messages(LogLevel::Error),
              ElementsAre("Routine couldn't be started because the game object 'sleeper' is inactive!"));
  EXPECT_EQ(0u, runtime.Routines().Count());
}

TEST_F(RoutineTest, ADisabledBehaviourCanStillStartRoutines) {
  Host* host = MakeHost();
  // Disabling the component leaves its object active, and only an inactive object refuses a start.
  host->SetEnabled(false);
  EXPECT_FALSE(host->StartRoutine(Forever("r", &gone)).IsNull());
  Frame();
  EXPECT_THAT(Marks(), ElementsAre("r@1"));
}

Routine Throws() {
  // The wait comes first so that the exception is raised while the runtime resumes the routine
  // inside RunFrame, not inside StartRoutine.
  co_await NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnError) {
  CaptureLogSink log;
  RoutineHandle handle = MakeHost()->StartRoutine(Throws());
  // The exception must not leave RunFrame, or the test would fail here. The second frame shows
  // that the error is logged only once.
  Frame(2);
  EXPECT_FALSE(runtime.Routines().IsRunning(handle));
  EXPECT_THAT(log.Messages(LogLevel::Error), ElementsAre("Routine failed: boom"));
}

TEST(RoutineShutdownTest, EndingTheRuntimeFreesSuspendedRoutines) {
  // Declared outside the block because the witness writes it while the runtime is being destroyed.
  // The test does without the CoreTest fixture, whose runtime would still be alive when the body
  // ends.
  bool gone = false;
  {
    Runtime runtime;
    SceneObject::Create("owner")->AddComponent<Host>()->StartRoutine(Forever("r", &gone));
    runtime.RunFrame(kFrame);
  }
  EXPECT_TRUE(gone);
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

struct InvokeCase {
  const char* name;
  float timeScale;
  // May be empty, for a call that is left alone. It runs after frame 1, when 0.125 s of the 0.25 s
  // delay has passed at full speed, and may destroy the owner, so the host is not used afterwards.
  std::function<void(Host& owner, RoutineHandle call)> afterFirstFrame;
  Calls marks;  // over six frames
};

class InvokeTest : public RoutineTest, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(InvokeTest, CallsOnceAfterTheScaledDelayUnlessStopped) {
  const InvokeCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  Host* host = MakeHost();
  // Invoke hands back an ordinary routine handle, which is why StopRoutine can cancel the call.
  RoutineHandle call = host->Invoke([] { Mark("called"); }, 2 * kFrame);
  Frame();
  if (c.afterFirstFrame) c.afterFirstFrame(*host, call);
  Frame(5);
  EXPECT_EQ(c.marks, Marks());
}

// The delay follows the same rules as a routine: half speed doubles it from frame 2 to frame 4, a
// disabled component still gets its call, and an inactive or destroyed object does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvokeTest,
    ::testing::Values(
        InvokeCase{"Plain", 1.0f, nullptr, {"called@2"}},
        InvokeCase{"HalfSpeed", 0.5f, nullptr, {"called@4"}},
        InvokeCase{
            "DisabledComponent", 1.0f, [](Host& h, RoutineHandle) { h.SetEnabled(false); }, {"called@2"}},
        InvokeCase{"Stopped", 1.0f, [](Host& h, RoutineHandle call) { h.StopRoutine(call); }, {}},
        InvokeCase{"DeactivatedObject",
                   1.0f,
                   [](Host& h, RoutineHandle) { h.GetSceneObject()->SetActive(false); },
                   {}},
        InvokeCase{"DestroyedObject",
                   1.0f,
                   [](Host& h, RoutineHandle) { DestroyImmediate(h.GetSceneObject()); },
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine::CoreTests
