#pragma once
// Awaitable tasks that resume on the main thread: eager C++20 coroutines with shared results.
//
//   Task<> Transition() {
//     co_await Tasks::NextFrame();
//     co_await Tasks::Delay(2000);   // milliseconds of unscaled game time
//     co_await other;                // another Task; several awaiters may wait on one task
//   }
//
// A task starts running when called. An exception propagates to whoever awaits it; a task that
// fails while nobody awaits it or reads its result logs the error when its last handle goes.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

namespace detail {

class TaskStateBase {
 public:
  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  ~TaskStateBase();

  bool done = false;
  bool observed = false;
  std::exception_ptr error;
  std::vector<std::coroutine_handle<>> continuations;

  void Complete();
  void RethrowIfFailed() {
    observed = true;
    if (error) std::rethrow_exception(error);
  }
};

template <class T>
class TaskState : public TaskStateBase {
 public:
  std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase {};

template <class T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  TaskPromiseBase() = default;
  TaskPromiseBase(const TaskPromiseBase&) = delete;
  // A task frame destroyed before it finished (its runtime went away) frees its awaiters too.
  ~TaskPromiseBase() {
    if (!state->done) {
      auto waiting = std::move(state->continuations);
      state->continuations.clear();
      for (auto handle : waiting) handle.destroy();
    }
  }
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() {
    state->error = std::current_exception();
    state->Complete();
  }
};

}  // namespace detail

template <class T = void>
class Task {
 public:
  struct promise_type : detail::TaskPromiseBase<T> {
    Task get_return_object() { return Task(this->state); }
    template <class U>
    void return_value(U&& v) {
      this->state->value.emplace(std::forward<U>(v));
      this->state->Complete();
    }
  };

  Task() = default;
  bool IsValid() const { return static_cast<bool>(_state); }
  bool IsCompleted() const { return _state && _state->done; }
  bool IsFaulted() const { return _state && _state->done && _state->error; }
  // The result of a completed task; rethrows its exception.
  const T& Result() const {
    _state->RethrowIfFailed();
    return *_state->value;
  }

  bool await_ready() const noexcept { return !_state || _state->done; }
  void await_suspend(std::coroutine_handle<> awaiting) { _state->continuations.push_back(awaiting); }
  T await_resume() const {
    _state->RethrowIfFailed();
    return *_state->value;
  }

 private:
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}
  std::shared_ptr<detail::TaskState<T>> _state;
};

template <>
class Task<void> {
 public:
  struct promise_type : detail::TaskPromiseBase<void> {
    Task get_return_object() { return Task(state); }
    void return_void() { state->Complete(); }
  };

  Task() = default;
  bool IsValid() const { return static_cast<bool>(_state); }
  bool IsCompleted() const { return !_state || _state->done; }
  bool IsFaulted() const { return _state && _state->done && _state->error; }
  void Result() const {
    if (_state) _state->RethrowIfFailed();
  }
  // A task that has already completed.
  static Task Completed() { return Task(); }

  bool await_ready() const noexcept { return !_state || _state->done; }
  void await_suspend(std::coroutine_handle<> awaiting) { _state->continuations.push_back(awaiting); }
  void await_resume() const {
    if (_state) _state->RethrowIfFailed();
  }

 private:
  explicit Task(std::shared_ptr<detail::TaskState<void>> state) : _state(std::move(state)) {}
  std::shared_ptr<detail::TaskState<void>> _state;
};

// Suspended task coroutines waiting for a frame or a delay; owned by the runtime.
class TaskScheduler {
 public:
  TaskScheduler() = default;
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  void ResumeNextFrame(std::coroutine_handle<> handle);
  void ResumeAt(double unscaledTime, std::coroutine_handle<> handle);
  // Resumes waiters whose frame or time has come; called once a frame.
  void Tick(double unscaledTime, std::int64_t frame);
  std::size_t PendingCount() const { return _waiting.size(); }

 private:
  struct Waiting {
    std::coroutine_handle<> handle;
    double time;
    std::int64_t frame;
  };
  std::vector<Waiting> _waiting;
  std::vector<Waiting> _due;
};

namespace Tasks {

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) const;
  void await_resume() const noexcept {}
};

struct DelayAwaiter {
  double milliseconds;
  bool await_ready() const noexcept { return milliseconds <= 0.0; }
  void await_suspend(std::coroutine_handle<> handle) const;
  void await_resume() const noexcept {}
};

// Resumes in the next frame's routine step.
NextFrameAwaiter NextFrame();
// Resumes once this many milliseconds of unscaled game time have passed.
DelayAwaiter Delay(double milliseconds);

}  // namespace Tasks
}  // namespace Engine
