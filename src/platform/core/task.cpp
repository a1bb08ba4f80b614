#include "platform/core/task.h"

#include "platform/core/runtime.h"
#include "platform/log/log.h"

namespace Engine {
namespace detail {

TaskStateBase::~TaskStateBase() {
  // Awaiters still suspended on an unfinished task can never resume: free their frames.
  for (auto handle : continuations) handle.destroy();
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
  for (auto handle : waiting) handle.resume();
}

}  // namespace detail

TaskScheduler::~TaskScheduler() {
  for (auto& w : _waiting) w.handle.destroy();
}

void TaskScheduler::ResumeNextFrame(std::coroutine_handle<> handle) {
  auto& runtime = Runtime::Current();
  _waiting.push_back({handle, -1.0, runtime.Time().frameCount + 1});
}

void TaskScheduler::ResumeAt(double unscaledTime, std::coroutine_handle<> handle) {
  _waiting.push_back({handle, unscaledTime, 0});
}

void TaskScheduler::Tick(double unscaledTime, std::int64_t frame) {
  if (_waiting.empty()) return;
  _due.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _waiting.size(); ++i) {
    const Waiting& w = _waiting[i];
    bool due = w.time < 0.0 ? frame >= w.frame : unscaledTime >= w.time;
    if (due) {
      _due.push_back(w);
    } else {
      _waiting[kept++] = w;
    }
  }
  _waiting.resize(kept);
  // Resumed code may wait again; those waits land in _waiting for a later tick.
  for (std::size_t i = 0; i < _due.size(); ++i) _due[i].handle.resume();
  _due.clear();
}

namespace Tasks {

void NextFrameAwaiter::await_suspend(std::coroutine_handle<> handle) const {
  Runtime::Current().Tasks().ResumeNextFrame(handle);
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> handle) const {
  auto& runtime = Runtime::Current();
  runtime.Tasks().ResumeAt(runtime.Time().unscaledTime + milliseconds / 1000.0, handle);
}

NextFrameAwaiter NextFrame() { return {}; }
DelayAwaiter Delay(double milliseconds) { return {milliseconds}; }

}  // namespace Tasks
}  // namespace Engine
