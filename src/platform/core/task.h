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
//
// A task that is a member function of an engine object (or whose first parameter is a reference to
// one) runs for that object, its owner. Once the owner is destroyed the task is cancelled at its next
// resume and never runs again: its frame is freed, and awaiting it throws TaskCancelled. A task that
// lets TaskCancelled escape is cancelled too, so the news travels up to the first awaiter that
// catches it or whose own owner is gone as well.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace Engine {

// Thrown by awaiting a task whose owner was destroyed before it finished.
struct TaskCancelled : std::exception {
  const char* what() const noexcept override { return "task cancelled: its owner was destroyed"; }
};

namespace detail {

class TaskStateBase;

// A coroutine suspended on a task or a wait, with the task state it belongs to (null when it is not
// a task), so its owner can be checked before it is resumed.
struct Suspended {
  std::coroutine_handle<> handle;
  TaskStateBase* task = nullptr;
};

class TaskStateBase {
 public:
  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  ~TaskStateBase();

  bool done = false;
  bool observed = false;
  bool cancelled = false;
  std::exception_ptr error;
  ObjectHandle owner;  // null: the task runs for nobody and is never cancelled
  std::vector<Suspended> continuations;

  bool OwnerGone() const { return !owner.IsNull() && !Object::Resolve(owner); }
  void Complete();
  void RethrowIfFailed() {
    observed = true;
    if (cancelled) throw TaskCancelled();
    if (error) std::rethrow_exception(error);
  }
};

// Resumes a suspended coroutine, or, when it is a task whose owner is gone, frees it unresumed and
// cancels whatever awaits it.
void ResumeOrCancel(Suspended suspended);

template <class P>
TaskStateBase* TaskStateOf(std::coroutine_handle<P> handle) {
  if constexpr (requires { static_cast<TaskStateBase*>(handle.promise().state.get()); }) {
    return handle.promise().state.get();
  } else {
    return nullptr;
  }
}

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
  // The object a member coroutine is called on (or the first reference argument) is the owner.
  // The check sits in the body: a lambda's closure type is still incomplete where the constructor
  // is chosen. GCC passes the object argument's type as a reference, hence remove_cvref.
  template <class Self, class... Args>
  explicit TaskPromiseBase(Self& self, Args&...) {
    using Owner = std::remove_cvref_t<Self>;
    if constexpr (std::is_base_of_v<Object, Owner>) state->owner = static_cast<const Object&>(self).Handle();
  }
  TaskPromiseBase(const TaskPromiseBase&) = delete;
  // A task frame destroyed before it finished (its runtime went away) frees its awaiters too.
  ~TaskPromiseBase() {
    if (!state->done) {
      auto waiting = std::move(state->continuations);
      state->continuations.clear();
      for (auto suspended : waiting) suspended.handle.destroy();
    }
  }
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() {
    try {
      throw;
    } catch (const TaskCancelled&) {
      state->cancelled = true;
    } catch (...) {
      state->error = std::current_exception();
    }
    state->Complete();
  }
};

}  // namespace detail

template <class T = void>
class Task {
 public:
  struct promise_type : detail::TaskPromiseBase<T> {
    using detail::TaskPromiseBase<T>::TaskPromiseBase;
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
  bool IsCancelled() const { return _state && _state->cancelled; }
  // The result of a completed task; rethrows its exception (TaskCancelled when it was cancelled).
  const T& Result() const {
    _state->RethrowIfFailed();
    return *_state->value;
  }

  bool await_ready() const noexcept { return !_state || _state->done; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> awaiting) {
    _state->continuations.push_back({awaiting, detail::TaskStateOf(awaiting)});
  }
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
    using detail::TaskPromiseBase<void>::TaskPromiseBase;
    Task get_return_object() { return Task(state); }
    void return_void() { state->Complete(); }
  };

  Task() = default;
  bool IsValid() const { return static_cast<bool>(_state); }
  bool IsCompleted() const { return !_state || _state->done; }
  bool IsFaulted() const { return _state && _state->done && _state->error; }
  bool IsCancelled() const { return _state && _state->cancelled; }
  void Result() const {
    if (_state) _state->RethrowIfFailed();
  }
  // A task that has already completed.
  static Task Completed() { return Task(); }

  bool await_ready() const noexcept { return !_state || _state->done; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> awaiting) {
    _state->continuations.push_back({awaiting, detail::TaskStateOf(awaiting)});
  }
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

  void ResumeNextFrame(detail::Suspended suspended);
  void ResumeAt(double unscaledTime, detail::Suspended suspended);
  // Resumes waiters whose frame or time has come; called once a frame.
  void Tick(double unscaledTime, std::int64_t frame);
  std::size_t PendingCount() const { return _waiting.size(); }

 private:
  struct Waiting {
    detail::Suspended suspended;
    double time;
    std::int64_t frame;
  };
  std::vector<Waiting> _waiting;
  std::vector<Waiting> _due;
};

namespace Tasks {

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> handle) const {
    Suspend({handle, detail::TaskStateOf(handle)});
  }
  void await_resume() const noexcept {}
  static void Suspend(detail::Suspended suspended);
};

struct DelayAwaiter {
  double milliseconds;
  bool await_ready() const noexcept { return milliseconds <= 0.0; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> handle) const {
    Suspend({handle, detail::TaskStateOf(handle)});
  }
  void await_resume() const noexcept {}
  void Suspend(detail::Suspended suspended) const;
};

// Resumes in the next frame's routine step.
NextFrameAwaiter NextFrame();
// Resumes once this many milliseconds of unscaled game time have passed.
DelayAwaiter Delay(double milliseconds);

}  // namespace Tasks
}  // namespace Engine
