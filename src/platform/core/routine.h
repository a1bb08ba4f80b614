#pragma once
// Frame-driven routines: C++20 coroutines started on a behaviour and resumed by the frame loop
// after every OnFrame. They stop when their behaviour's object is deactivated or destroyed.
//
//   Routine Blink() {
//     co_await WaitForSeconds(0.5f);       // scaled game time
//     co_await NextFrame();
//     co_await WaitUntil([this] { return ready; });  // see WaitUntil on captures that own memory
//     co_await OtherRoutine();             // runs it to its end first, then goes on in the same step
//   }
//   StartRoutine(Blink());
//
// Stopping a routine also stops the nested routine it is waiting for.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"

namespace Engine {

class Behaviour;
class SceneObject;
class RoutineScheduler;

struct RoutineHandle {
  std::uint32_t id = 0;
  bool IsNull() const { return id == 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind : std::uint8_t { None, Frame, ScaledTime, UnscaledTime, Condition, Routine };
  Kind kind = Kind::None;
  double until = 0.0;               // a time; for Frame, the frame the wait began in
  std::function<bool()> condition;  // true means "resume"
  bool resumeWhenFalse = false;     // WaitWhile: the condition's result is inverted
  std::uint32_t routine = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t id = 0;
    ObjectHandle owner;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : _handle(handle) {}
  Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool IsValid() const { return static_cast<bool>(_handle); }
  // Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() {
    Handle h = _handle;
    _handle = {};
    return h;
  }

  // Awaiting a routine inside another starts it on the same behaviour and waits for its end.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<promise_type> awaiting);
  void await_resume() const noexcept {}

 private:
  Handle _handle;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame's routine step, never in the frame the wait began.
detail::WaitAwaiter NextFrame();
// Resume once this many seconds of scaled game time have passed.
detail::WaitAwaiter WaitForSeconds(float seconds);
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
// Resume on the first frame (from this one on) on which the condition holds.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);

namespace detail {
template <class F>
concept TemporaryOwningCondition =
    !std::is_lvalue_reference_v<F> && !std::is_trivially_destructible_v<std::remove_cvref_t<F>> &&
    !std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;
}  // namespace detail

// GCC 12 destroys a temporary lambda written inside a co_await expression twice, whatever the
// callee does with it, so a condition whose captures own memory (strings, vectors, shared pointers,
// std::function) would be freed twice:
//   co_await WaitUntil([name] { return Ready(name); });   // does not compile
// A call cannot tell whether it sits in a co_await, so such temporaries are refused everywhere.
// Name the lambda first and pass it as an lvalue; it is copied into the wait:
//   auto ready = [name] { return Ready(name); };
//   co_await WaitUntil(ready);
// Temporaries capturing only pointers, handles and numbers are fine.
template <class F>
requires detail::TemporaryOwningCondition<F> detail::WaitAwaiter WaitUntil(F&& condition)
= delete;
template <class F>
requires detail::TemporaryOwningCondition<F> detail::WaitAwaiter WaitWhile(F&& condition)
= delete;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait; a null handle if it finished already.
  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Behaviour* owner);
  void StopAllOnObject(const SceneObject* object);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const;

  // Resumes every routine whose wait is over; called once a frame.
  void Tick();

 private:
  friend class Routine;
  struct Entry {
    std::uint32_t id;
    ObjectHandle owner;
    SceneObject* ownerObject;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);
  Entry* Find(std::uint32_t id);
  const Entry* Find(std::uint32_t id) const;
  std::size_t IndexOf(std::uint32_t id) const;  // stopped entries included
  bool Ready(const Entry& entry) const;
  // Entries are addressed by index: hooks run inside a resume may grow the list.
  void Resume(std::size_t index);
  void ResumeAwaiting(std::uint32_t id);
  void StopEntry(std::size_t index);
  void FreeFrame(std::size_t index);
  void Compact();

  std::vector<Entry> _entries;
  std::uint32_t _nextId = 1;
  int _ticking = 0;
};

}  // namespace Engine
