#include "platform/core/routine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/component.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Engine {

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error("Routine failed: {0}", e.what());
  } catch (...) {
    Log::Error("Routine failed with an unknown exception.");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = other._handle;
    other._handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
  auto& parent = awaiting.promise();
  RoutineScheduler* scheduler = parent.scheduler;
  if (!scheduler) return false;
  auto* owner = static_cast<Behaviour*>(Object::Resolve(parent.owner));
  RoutineHandle child = scheduler->Start(owner, std::move(*this));
  if (child.IsNull()) return false;  // finished at once: carry on without waiting
  parent.wait = {};
  parent.wait.kind = RoutineWait::Kind::Routine;
  parent.wait.routine = child.id;
  return true;
}

namespace {
detail::WaitAwaiter MakeWait(RoutineWait::Kind kind, double until) {
  detail::WaitAwaiter awaiter;
  awaiter.wait.kind = kind;
  awaiter.wait.until = until;
  return awaiter;
}
}  // namespace

// Frame waits hold the frame they began in, so a routine started during a frame's steps does not
// resume in that same frame's routine step.
detail::WaitAwaiter NextFrame() {
  return MakeWait(RoutineWait::Kind::Frame, static_cast<double>(Runtime::Current().Time().frameCount));
}

detail::WaitAwaiter WaitForSeconds(float seconds) {
  return MakeWait(RoutineWait::Kind::ScaledTime, Runtime::Current().Time().time + seconds);
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return MakeWait(RoutineWait::Kind::UnscaledTime, Runtime::Current().Time().unscaledTime + seconds);
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  detail::WaitAwaiter awaiter;
  awaiter.wait.kind = RoutineWait::Kind::Condition;
  awaiter.wait.condition = std::move(condition);
  return awaiter;
}

detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
  // Inverted by flag: wrapping the condition in another std::function would allocate each time.
  detail::WaitAwaiter awaiter = WaitUntil(std::move(condition));
  awaiter.wait.resumeWhenFalse = true;
  return awaiter;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.IsValid()) return {};
  Routine::Handle handle = routine.Release();
  std::uint32_t id = _nextId++;
  auto& promise = handle.promise();
  promise.scheduler = this;
  promise.id = id;
  promise.owner = owner ? owner->Handle() : ObjectHandle{};
  _entries.push_back({id, promise.owner, owner ? owner->GetSceneObject() : nullptr, handle});
  Resume(_entries.size() - 1);
  return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint32_t id) {
  for (auto& entry : _entries)
    if (entry.id == id && !entry.stopped) return &entry;
  return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint32_t id) const {
  for (const auto& entry : _entries)
    if (entry.id == id && !entry.stopped) return &entry;
  return nullptr;
}

std::size_t RoutineScheduler::IndexOf(std::uint32_t id) const {
  for (std::size_t i = 0; i < _entries.size(); ++i)
    if (_entries[i].id == id) return i;
  return kMissing;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Find(handle.id) != nullptr; }

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::FreeFrame(std::size_t index) {
  // Clear the entry first: the frame's destructors may start or stop routines and move the list.
  Routine::Handle handle = _entries[index].handle;
  _entries[index].handle = {};
  if (handle) handle.destroy();
}

void RoutineScheduler::Resume(std::size_t index) {
  Entry& entry = _entries[index];
  if (entry.stopped || entry.running) return;
  const std::uint32_t id = entry.id;
  Routine::Handle handle = entry.handle;
  handle.promise().wait = {};
  entry.running = true;
  handle.resume();
  // The list may have grown, or outside a tick been compacted, during the resume; a running entry
  // is never removed.
  if (index >= _entries.size() || _entries[index].id != id) index = IndexOf(id);
  _entries[index].running = false;
  const bool finished = handle.done();
  if (finished || _entries[index].stopped) {
    _entries[index].stopped = true;
    FreeFrame(index);
  }
  // A routine awaiting this one goes on in the same step, as if the nested code were its own.
  if (finished) ResumeAwaiting(id);
  if (_ticking == 0) Compact();
}

void RoutineScheduler::ResumeAwaiting(std::uint32_t id) {
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    const Entry& e = _entries[i];
    if (e.stopped || e.running || !e.handle) continue;
    const RoutineWait& wait = e.handle.promise().wait;
    if (wait.kind == RoutineWait::Kind::Routine && wait.routine == id) {
      Resume(i);
      return;
    }
  }
}

void RoutineScheduler::StopEntry(std::size_t index) {
  Entry& entry = _entries[index];
  if (entry.stopped) return;
  entry.stopped = true;
  // A routine that stops itself is destroyed when its resume returns.
  if (entry.running || !entry.handle) return;
  const RoutineWait& wait = entry.handle.promise().wait;
  const std::uint32_t awaited = wait.kind == RoutineWait::Kind::Routine ? wait.routine : 0;
  FreeFrame(index);
  // The nested routine it was waiting for is part of it.
  if (awaited != 0) {
    const std::size_t child = IndexOf(awaited);
    if (child != kMissing) StopEntry(child);
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  const std::size_t index = IndexOf(handle.id);
  if (index != kMissing) StopEntry(index);
  if (_ticking == 0) Compact();
}

void RoutineScheduler::StopAllOf(const Behaviour* owner) {
  if (!owner) return;
  const ObjectHandle ownerHandle = owner->Handle();
  for (std::size_t i = 0; i < _entries.size(); ++i)
    if (_entries[i].owner == ownerHandle) StopEntry(i);
  if (_ticking == 0) Compact();
}

void RoutineScheduler::StopAllOnObject(const SceneObject* object) {
  for (std::size_t i = 0; i < _entries.size(); ++i)
    if (_entries[i].ownerObject == object) StopEntry(i);
  if (_ticking == 0) Compact();
}

void RoutineScheduler::StopAll() {
  for (std::size_t i = 0; i < _entries.size(); ++i) StopEntry(i);
  if (_ticking == 0) Compact();
}

bool RoutineScheduler::Ready(const Entry& entry) const {
  const RoutineWait& wait = entry.handle.promise().wait;
  const TimeState& time = Runtime::Current().Time();
  switch (wait.kind) {
    case RoutineWait::Kind::None:
      return true;
    case RoutineWait::Kind::Frame:
      return static_cast<double>(time.frameCount) > wait.until;
    case RoutineWait::Kind::ScaledTime:
      return time.time >= wait.until;
    case RoutineWait::Kind::UnscaledTime:
      return time.unscaledTime >= wait.until;
    case RoutineWait::Kind::Condition:
      return !wait.condition || wait.condition() != wait.resumeWhenFalse;
    case RoutineWait::Kind::Routine:
      return Find(wait.routine) == nullptr;
  }
  return true;
}

void RoutineScheduler::Tick() {
  ++_ticking;
  // Routines started during this tick ran already up to their first wait; they wait for the next.
  const std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (_entries[i].stopped || _entries[i].running) continue;
    if (_entries[i].ownerObject && !Object::Resolve(_entries[i].owner)) {
      StopEntry(i);
      continue;
    }
    // A condition may start or stop routines, its own included: keep its frame alive meanwhile.
    _entries[i].running = true;
    const bool ready = Ready(_entries[i]);
    _entries[i].running = false;
    if (_entries[i].stopped) {
      FreeFrame(i);
    } else if (ready) {
      Resume(i);
    }
  }
  --_ticking;
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(_entries, [](const Entry& e) { return e.stopped && !e.running; });
}

}  // namespace Engine
