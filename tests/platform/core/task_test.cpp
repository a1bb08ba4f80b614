// Awaitable tasks: frame and delay waits, composition, shared awaiting and error reporting.

#include "platform/core/task.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/log/log_sinks.h"
#include "probe.h"

namespace Engine::CoreTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Frame numbers at which the tasks below resumed. It is global because they are free functions
// with no fixture to write to; TaskTest empties it before each test.
std::vector<std::int64_t> g_resumedAt;

// The routine tests declare a struct of the same name; the unnamed namespace keeps the two apart
// when both are linked into one program. The flag must outlive the coroutine frame that holds the
// witness.
struct FrameWitness {
  bool* gone;
  ~FrameWitness() { *gone = true; }
};

// The body runs as soon as the function is called, up to its first wait. No owner or start call is
// involved, and dropping the returned task does not stop it.
Task<> NextFrames(int count) {
  for (int i = 0; i < count; ++i) {
    co_await Tasks::NextFrame();
    g_resumedAt.push_back(Time::FrameCount());
  }
}

Task<int> ValueAfter(int frames, int value) {
  for (int i = 0; i < frames; ++i) co_await Tasks::NextFrame();
  co_return value;
}

// With frames at 0 the exception is thrown during the call itself, yet the caller does not see it:
// it is kept in the task until somebody awaits it, reads the result or lets the last handle go.
Task<int> FailAfter(int frames) {
  for (int i = 0; i < frames; ++i) co_await Tasks::NextFrame();
  throw std::runtime_error("boom");
  co_return 0;
}

class TaskTest : public CoreTest {
 protected:
  TaskTest() { g_resumedAt.clear(); }
  // Destroyed before the base class's runtime, so a test that wants to check the log has to
  // release its tasks within its own body.
  CaptureLogSink log;
};

TEST_F(TaskTest, NextFrameResumesOnTheFollowingFrame) {
  Task<> early = NextFrames(2);
  Task<> late;
  Spawn<Probe>("p", nullptr, [&](Probe& p) {
    p.onFrame = [&](Probe& self) {
      // Starts in the middle of frame 2, after early has been given its two waits. Early resumes
      // on frames 1 and 2 and late on frame 3; a wait that ended in the frame it began in would
      // give 1, 2, 2 instead.
      if (self.frames == 2) late = NextFrames(1);
    };
  });
  EXPECT_FALSE(early.IsCompleted());
  Frame(4);
  EXPECT_THAT(g_resumedAt, ElementsAre(1, 2, 3));
  EXPECT_TRUE(early.IsCompleted());
  EXPECT_TRUE(late.IsCompleted());
}

struct DelayCase {
  const char* name;
  double milliseconds;
  float timeScale;
  std::int64_t doneAtFrame;  // 0: done before the first frame
};

class TaskDelayTest : public TaskTest, public ::testing::WithParamInterface<DelayCase> {};

Task<> DelayThenNote(double milliseconds) {
  co_await Tasks::Delay(milliseconds);
  g_resumedAt.push_back(Time::FrameCount());
}

TEST_P(TaskDelayTest, DelayCountsUnscaledMilliseconds) {
  const DelayCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  Task<> task = DelayThenNote(c.milliseconds);
  Frame(6);
  EXPECT_THAT(g_resumedAt, ElementsAre(c.doneAtFrame));
}

// A frame is 125 ms of unscaled time, so 250 ms ends on frame 2 whatever the time scale. 300 ms is
// not reached by two frames (250) but is by three (375). A delay of zero does not suspend at all
// and notes frame 0, whereas a routine's WaitForSeconds(0) takes one frame.
INSTANTIATE_TEST_SUITE_P(Cases, TaskDelayTest,
                         ::testing::Values(DelayCase{"TwoFrames", 250.0, 1.0f, 2},
                                           DelayCase{"Paused", 250.0, 0.0f, 2},
                                           DelayCase{"DoubleSpeed", 250.0, 2.0f, 2},
                                           DelayCase{"BetweenFrames", 300.0, 1.0f, 3},
                                           DelayCase{"Zero", 0.0, 1.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

Task<int> SumOfTwo() {
  // The second task is not created until the first has finished, so their waits add up: 1 + 2 = 3
  // frames, which is why the sum is still open after frame 2.
  int a = co_await ValueAfter(1, 2);
  int b = co_await ValueAfter(2, 3);
  co_return a + b;
}

TEST_F(TaskTest, TasksComposeWithCoAwait) {
  Task<int> sum = SumOfTwo();
  Frame(2);
  EXPECT_FALSE(sum.IsCompleted());
  Frame();
  ASSERT_TRUE(sum.IsCompleted());
  EXPECT_FALSE(sum.IsFaulted());
  EXPECT_EQ(5, sum.Result());
}

// The task is passed by value, but copies are handles to the same running work, so several
// collectors can await one task. The vector is written after the wait and has to outlive it.
Task<> Collect(Task<int> task, std::vector<std::string>* out, std::string name) {
  int value = co_await task;
  out->push_back(name + "=" + std::to_string(value) + "@" + std::to_string(Time::FrameCount()));
}

TEST_F(TaskTest, SeveralAwaitersAllResumeOnceWithTheResult) {
  std::vector<std::string> seen;
  Task<int> shared = ValueAfter(2, 7);
  Task<> a = Collect(shared, &seen, "a");
  Task<> b = Collect(shared, &seen, "b");
  Task<> c = Collect(shared, &seen, "c");
  Frame();
  EXPECT_THAT(seen, IsEmpty());
  // Runs frames 2 to 4. The shared task ends on frame 2 and resumes its awaiters in the order they
  // began waiting, while the late collector finds it done on frame 4 and completes inside its own
  // call.
  Frame(3);
  EXPECT_THAT(seen, ElementsAre("a=7@2", "b=7@2", "c=7@2"));
  Task<> lateComer = Collect(shared, &seen, "late");  // already done: no wait
  EXPECT_TRUE(lateComer.IsCompleted());
  EXPECT_THAT(seen, ElementsAre("a=7@2", "b=7@2", "c=7@2", "late=7@4"));
}

Task<> Catch(Task<int> task, std::string* caught) {
  try {
    co_await task;
  } catch (const std::runtime_error& e) {
    *caught = e.what();
  }
}

// Has no handler, so whatever the awaited task throws, a cancellation included, ends this task in
// the same way.
Task<int> PassOn(Task<int> task) { co_return co_await task; }

TEST_F(TaskTest, AnExceptionReachesEveryAwaiter) {
  Task<int> failing = FailAfter(1);
  std::string first, second;
  Task<> a = Catch(failing, &first);
  // The failing task has two awaiters: one catches the exception directly, the other lets it
  // through to be caught one level further on. A single frame is enough for both, as no level adds
  // a wait.
  Task<int> middle = PassOn(failing);
  Task<> b = Catch(middle, &second);
  Frame();
  EXPECT_EQ("boom", first);
  EXPECT_EQ("boom", second);
  EXPECT_TRUE(failing.IsFaulted());
  EXPECT_TRUE(middle.IsFaulted());
  EXPECT_FALSE(a.IsFaulted());
  EXPECT_THROW(failing.Result(), std::runtime_error);
  // An unobserved failure is reported when its last handle goes, so all handles are released
  // before the log is checked. Both failures were observed by an awaiter, and the log stays empty.
  a = {};
  b = {};
  middle = {};
  failing = {};
  EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

// Needed because the case type mentions the fixture in its function, while the fixture's base
// class needs the complete case type.
class UnobservedTaskTest;

struct UnobservedCase {
  const char* name;
  std::function<void(UnobservedTaskTest&)> run;
  std::size_t errors;
};

class UnobservedTaskTest : public TaskTest, public ::testing::WithParamInterface<UnobservedCase> {
 public:
  using CoreTest::Frame;
  // Public, like Frame, because the case functions are lambdas outside the class. A case parks its
  // tasks here to keep them alive after the function returns.
  Task<int> held;
  Task<> awaiter;
};

TEST_P(UnobservedTaskTest, AFailureNobodyObservesIsLoggedOnce) {
  const UnobservedCase& c = GetParam();
  c.run(*this);
  Frame(3);
  // Letting go of the handles is what triggers the report, so it must come before the log is read;
  // otherwise HeldUntilTheEnd would find no error.
  held = {};
  awaiter = {};
  std::vector<std::string> expected(c.errors, "Unobserved task exception: boom");
  EXPECT_EQ(expected, log.Messages(LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnobservedTaskTest,
    ::testing::Values(UnobservedCase{"DroppedBeforeItFails", [](UnobservedTaskTest&) { FailAfter(1); }, 1},
                      UnobservedCase{"FailsAtOnceAndDropped", [](UnobservedTaskTest&) { FailAfter(0); }, 1},
                      UnobservedCase{"HeldUntilTheEnd", [](UnobservedTaskTest& t) { t.held = FailAfter(1); },
                                     1},
                      UnobservedCase{"ResultRead",
                                     [](UnobservedTaskTest& t) {
                                       // The failure comes on frame 1, so a frame has to run
                                       // before Result has anything to throw. Reading the result
                                       // counts as observing the failure.
                                       t.held = FailAfter(1);
                                       t.Frame();
                                       EXPECT_THROW(t.held.Result(), std::runtime_error);
                                     },
                                     0},
                      UnobservedCase{"AwaitedAndCaught",
                                     [](UnobservedTaskTest& t) {
                                       // Static because Catch writes to it on a later frame, long
                                       // after this lambda has returned.
                                       static std::string caught;
                                       t.awaiter = Catch(FailAfter(1), &caught);
                                     },
                                     0},
                      // The awaiter observed the failure and now carries it; it is the one nobody looks at.
                      UnobservedCase{"AwaiterFailsInTurn",
                                     [](UnobservedTaskTest& t) { t.held = PassOn(FailAfter(1)); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, AFailureIsLoggedWhenTheLastHandleGoesNotBefore) {
  Task<int> held = FailAfter(1);
  Frame(2);
  EXPECT_TRUE(held.IsFaulted());
  EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
  // The failure has been known since frame 1, but an owner of the handle might still have looked
  // at it; only now is that ruled out.
  held = {};
  EXPECT_THAT(log.Messages(LogLevel::Error), ElementsAre("Unobserved task exception: boom"));
}

// Member tasks of a behaviour run for it. Every step writes through the behaviour, so a resume after
// its destruction is a use after free that ASan reports.
class TaskOwner : public Behaviour {
  ENGINE_OBJECT(TaskOwner, "CoreTests.TaskOwner", Behaviour)
 public:
  // Both pointers must be set before a member task that uses them is started, since the tasks
  // write through them without a check.
  int* steps = nullptr;
  bool* frameGone = nullptr;

  Task<> WaitFrames(int count) {
    FrameWitness witness{frameGone};
    for (int i = 0; i < count; ++i) {
      co_await Tasks::NextFrame();
      ++*steps;
    }
  }
  Task<> WaitDelay(double milliseconds) {
    FrameWitness witness{frameGone};
    co_await Tasks::Delay(milliseconds);
    ++*steps;
  }
  Task<int> ValueAfterFrames(int count) {
    FrameWitness witness{frameGone};
    for (int i = 0; i < count; ++i) co_await Tasks::NextFrame();
    // Counted once, after all the waits, so a task cancelled while waiting leaves the counter
    // untouched.
    ++*steps;
    co_return 7;
  }
  // Awaits a task of another owner, so this one may outlive it.
  Task<> AwaitOther(Task<int> other) {
    // Counts once before the wait and once after it, so a total of one means the await did not
    // return normally.
    ++*steps;
    co_await other;
    ++*steps;
  }
};

struct OwnerCase {
  const char* name;
  std::function<Task<int>(TaskOwner&)> start;
  bool immediate;  // destroyed at once rather than at the end of the frame
};

class TaskOwnerTest : public TaskTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(TaskOwnerTest, ATaskWhoseOwnerIsDestroyedIsCancelledAndNeverResumed) {
  const OwnerCase& c = GetParam();
  int steps = 0;
  bool frameGone = false;
  auto* owner = Spawn<TaskOwner>("owner");
  owner->steps = &steps;
  owner->frameGone = &frameGone;
  Task<int> task = c.start(*owner);
  Frame();
  // Taken as a baseline because the cases differ: the one using AwaitOther has already counted a
  // step by now, the others none.
  const int stepsBefore = steps;
  if (c.immediate) {
    DestroyImmediate(owner->GetSceneObject());
  } else {
    // Takes effect at the end of frame 2. A task of three frame waits is then still suspended on
    // its last one, so it is cut off before it can count a step.
    Destroy(owner->GetSceneObject());
  }
  // Forty frames are 5000 ms, well beyond the 2000 ms delay, so a wait that was still pending
  // would have ended and counted a step.
  Frame(40);
  EXPECT_EQ(stepsBefore, steps);
  EXPECT_TRUE(frameGone) << "the cancelled frame is freed";
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.IsCancelled());
  EXPECT_FALSE(task.IsFaulted());
  EXPECT_THROW(task.Result(), TaskCancelled);
  task = {};
  EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty()) << "a cancellation is not a failure";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskOwnerTest,
    ::testing::Values(
        OwnerCase{"FrameWaitThenDestroyed", [](TaskOwner& o) { return o.ValueAfterFrames(3); }, false},
        OwnerCase{"FrameWaitThenDestroyedAtOnce", [](TaskOwner& o) { return o.ValueAfterFrames(3); }, true},
        OwnerCase{"DelayThenDestroyed",
                  [](TaskOwner& o) -> Task<int> {
                    // Awaiting the cancelled delay throws TaskCancelled, so the co_return is not
                    // reached and this outer task ends as cancelled too.
                    co_await o.WaitDelay(2000.0);
                    co_return 1;
                  },
                  false},
        OwnerCase{"AwaitingAnotherTaskOfTheSameOwner",
                  [](TaskOwner& o) -> Task<int> {
                    Task<int> inner = o.ValueAfterFrames(3);
                    co_await o.AwaitOther(inner);
                    co_return 1;
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Awaits with no owner of its own and notes what it saw.
Task<> Observe(Task<int> task, std::string* seen) {
  // Catching the cancellation lets this task finish normally, in contrast to PassOn.
  try {
    *seen = std::to_string(co_await task);
  } catch (const TaskCancelled&) {
    *seen = "cancelled";
  }
}

TEST_F(TaskTest, AwaitersOfACancelledTaskSeeItCancelledAndPassItOn) {
  int steps = 0;
  bool frameGone = false;
  auto* owner = Spawn<TaskOwner>("owner");
  owner->steps = &steps;
  owner->frameGone = &frameGone;
  Task<int> owned = owner->ValueAfterFrames(2);
  std::string seen;
  Task<> observer = Observe(owned, &seen);
  Task<int> passing = PassOn(owned);
  // The owner goes at the end of frame 1, when the owned task has one of its two waits behind it
  // and has not yet produced its 7.
  Destroy(owner->GetSceneObject());
  Frame(3);
  EXPECT_EQ("cancelled", seen);
  EXPECT_FALSE(observer.IsCancelled()) << "it caught the cancellation";
  EXPECT_TRUE(passing.IsCancelled()) << "it let the cancellation escape";
  EXPECT_FALSE(passing.IsFaulted());

  // A live owner's task runs as a free one does.
  auto* live = Spawn<TaskOwner>("live");
  live->steps = &steps;
  live->frameGone = &frameGone;
  std::string liveSeen;
  Task<> liveObserver = Observe(live->ValueAfterFrames(2), &liveSeen);
  Frame(3);
  EXPECT_EQ("7", liveSeen);
  EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

TEST_F(TaskTest, ALiveAwaiterIsResumedIntoTheCancellation) {
  int steps = 0;
  bool frameGone = false;
  auto* waiter = Spawn<TaskOwner>("waiter");
  auto* doomed = Spawn<TaskOwner>("doomed");
  // Both owners share one counter, so a step taken by either of them after the destruction would
  // show.
  for (TaskOwner* o : {waiter, doomed}) {
    o->steps = &steps;
    o->frameGone = &frameGone;
  }
  Task<> waiting = waiter->AwaitOther(doomed->ValueAfterFrames(2));
  // AwaitOther counts its first step inside the call; the doomed task counts nothing until its
  // waits are over.
  EXPECT_EQ(1, steps);
  Destroy(doomed->GetSceneObject());
  Frame(3);
  EXPECT_EQ(1, steps) << "the cancellation escapes the awaiter before its second step";
  EXPECT_TRUE(waiting.IsCancelled());
}

Task<> WaitWithWitness(bool* gone, double milliseconds) {
  FrameWitness witness{gone};
  co_await Tasks::Delay(milliseconds);
}

Task<> AwaitWithWitness(Task<> task, bool* gone) {
  FrameWitness witness{gone};
  co_await task;
}

TEST(TaskShutdownTest, EndingTheRuntimeFreesSuspendedTasksAndTheirAwaiters) {
  // Both flags are declared outside the block since they are written while the runtime is torn
  // down.
  bool waiterGone = false;
  bool awaiterGone = false;
  {
    Runtime runtime;
    // 60000 ms would take 480 frames, so both tasks are still suspended after the one frame run
    // here. The two handles are destroyed before the runtime, as locals go in reverse order, which
    // leaves it to the runtime's end to free the frames.
    Task<> waiting = WaitWithWitness(&waiterGone, 60000.0);
    Task<> awaiting = AwaitWithWitness(waiting, &awaiterGone);
    runtime.RunFrame(kFrame);
    EXPECT_FALSE(waiterGone);
  }
  EXPECT_TRUE(waiterGone);
  EXPECT_TRUE(awaiterGone);
}

}  // namespace
}  // namespace Engine::CoreTests
