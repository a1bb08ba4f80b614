#include "platform/core/routine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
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

detail::WaitAwaiter NextFrame() { return MakeWait(RoutineWait::Kind::Frame, 0.0); }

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
  return WaitUntil([condition = std::move(condition)] { return !condition(); });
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
  _entries.push_back({id, promise.owner, owner ? owner->GetGameObject() : nullptr, handle});
  Resume(id);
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

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Find(handle.id) != nullptr; }

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::Resume(std::uint32_t id) {
  Entry* entry = Find(id);
  if (!entry || entry->running) return;
  Routine::Handle handle = entry->handle;
  handle.promise().wait = {};
  entry->running = true;
  handle.resume();
  entry = nullptr;  // the vector may have grown during the resume
  for (auto& e : _entries) {
    if (e.id != id) continue;
    e.running = false;
    if (handle.done() || e.stopped) {
      e.stopped = true;
      if (e.handle) {
        e.handle.destroy();
        e.handle = {};
      }
    }
    break;
  }
  if (_ticking == 0) Compact();
}

void RoutineScheduler::StopEntry(Entry& entry) {
  if (entry.stopped) return;
  entry.stopped = true;
  // A routine that stops itself is destroyed when its resume returns.
  if (!entry.running && entry.handle) {
    entry.handle.destroy();
    entry.handle = {};
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (Entry* entry = Find(handle.id)) StopEntry(*entry);
  if (_ticking == 0) Compact();
}

void RoutineScheduler::StopAllOf(const Behaviour* owner) {
  if (!owner) return;
  for (auto& entry : _entries)
    if (entry.owner == owner->Handle()) StopEntry(entry);
  if (_ticking == 0) Compact();
}

void RoutineScheduler::StopAllOnObject(const GameObject* object) {
  for (auto& entry : _entries)
    if (entry.ownerObject == object) StopEntry(entry);
  if (_ticking == 0) Compact();
}

void RoutineScheduler::StopAll() {
  for (std::size_t i = 0; i < _entries.size(); ++i) StopEntry(_entries[i]);
  if (_ticking == 0) Compact();
}

bool RoutineScheduler::Ready(const Entry& entry) const {
  const RoutineWait& wait = entry.handle.promise().wait;
  const TimeState& time = Runtime::Current().Time();
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Frame: return true;
    case RoutineWait::Kind::ScaledTime: return time.time >= wait.until;
    case RoutineWait::Kind::UnscaledTime: return time.unscaledTime >= wait.until;
    case RoutineWait::Kind::Condition: return !wait.condition || wait.condition();
    case RoutineWait::Kind::Routine: return Find(wait.routine) == nullptr;
  }
  return true;
}

void RoutineScheduler::Tick() {
  ++_ticking;
  // Routines started during this tick ran already up to their first wait; they wait for the next.
  std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (_entries[i].stopped || _entries[i].running) continue;
    if (_entries[i].ownerObject && !Object::Resolve(_entries[i].owner)) {
      StopEntry(_entries[i]);
      continue;
    }
    std::uint32_t id = _entries[i].id;
    bool ready = Ready(_entries[i]);  // a condition may start routines and grow the vector
    if (ready) Resume(id);
  }
  --_ticking;
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(_entries, [](const Entry& e) { return e.stopped && !e.running; });
}

}  // namespace Engine
