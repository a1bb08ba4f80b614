#include "platform/core/task.h"

#include "platform/core/runtime.h"
#include "platform/log/log.h"

namespace Engine {
namespace detail {

TaskStateBase::~TaskStateBase() {
  // Awaiters still suspended on an unfinished task can never resume: free their frames.
  for (auto suspended : continuations) suspended.handle.destroy();
  if (error && !observed) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error("Unobserved task exception: {0}", e.what());
    } catch (...) {
      Log::Error("Unobserved task exception.");
    }
  }
}

void TaskStateBase::Complete() {
  done = true;
  auto waiting = std::move(continuations);
  continuations.clear();
  for (auto suspended : waiting) ResumeOrCancel(suspended);
}

void ResumeOrCancel(Suspended suspended) {
  TaskStateBase* task = suspended.task;
  if (!task || !task->OwnerGone()) {
    suspended.handle.resume();
    return;
  }
  // Taken before the frame goes: it may hold the last reference to the state.
  auto waiting = std::move(task->continuations);
  task->continuations.clear();
  task->cancelled = true;
  task->done = true;
  suspended.handle.destroy();
  for (auto awaiter : waiting) ResumeOrCancel(awaiter);
}

}  // namespace detail

TaskScheduler::~TaskScheduler() {
  for (auto& w : _waiting) w.suspended.handle.destroy();
}

void TaskScheduler::ResumeNextFrame(detail::Suspended suspended) {
  auto& runtime = Runtime::Current();
  _waiting.push_back({suspended, -1.0, runtime.Time().frameCount + 1});
}

void TaskScheduler::ResumeAt(double unscaledTime, detail::Suspended suspended) {
  _waiting.push_back({suspended, unscaledTime, 0});
}

void TaskScheduler::Tick(double unscaledTime, std::int64_t frame) {
  if (_waiting.empty()) return;
  _due.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _waiting.size(); ++i) {
    const Waiting& w = _waiting[i];
    // A task whose owner went is cancelled now rather than when its wait would end.
    bool due = (w.suspended.task && w.suspended.task->OwnerGone()) ||
               (w.time < 0.0 ? frame >= w.frame : unscaledTime >= w.time);
    if (due) {
      _due.push_back(w);
    } else {
      _waiting[kept++] = w;
    }
  }
  _waiting.resize(kept);
  // Resumed code may wait again; those waits land in _waiting for a later tick.
  for (std::size_t i = 0; i < _due.size(); ++i) detail::ResumeOrCancel(_due[i].suspended);
  _due.clear();
}

namespace Tasks {

void NextFrameAwaiter::Suspend(detail::Suspended suspended) {
  Runtime::Current().Tasks().ResumeNextFrame(suspended);
}

void DelayAwaiter::Suspend(detail::Suspended suspended) const {
  auto& runtime = Runtime::Current();
  runtime.Tasks().ResumeAt(runtime.Time().unscaledTime + milliseconds / 1000.0, suspended);
}

NextFrameAwaiter NextFrame() { return {}; }
DelayAwaiter Delay(double milliseconds) { return {milliseconds}; }

}  // namespace Tasks
}  // namespace Engine
