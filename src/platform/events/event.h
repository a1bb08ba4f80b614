#pragma once
// Multicast listener lists without return values. Raising calls listeners synchronously in the
// order they were added. Adding or removing replaces the list (copy-on-write), so a listener may
// add or remove listeners, itself included, while the event is being raised.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace Engine {

struct ListenerId {
  std::uint64_t value = 0;
  bool IsNull() const { return value == 0; }
  bool operator==(const ListenerId&) const = default;
};

template <class... Args>
class Event {
  static_assert(sizeof...(Args) <= 5, "events carry at most five arguments");

 public:
  using Function = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // A free listener, owned by nobody: it is called until removed with the returned id, so it must
  // not capture an engine object that can go first (bind such a listener with the overloads below).
  ListenerId Add(Function function) { return Insert(std::move(function), nullptr, {}, false); }
  // A listener bound to an object: it can be removed by identity, and is found as empty once the
  // object is destroyed (it is then never called).
  template <class T>
  ListenerId Add(T* target, void (T::*method)(Args...)) {
    return Insert([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); }, target,
                  MethodKey(method), true);
  }
  // A function that belongs to an object (a lambda capturing it, say).
  ListenerId Add(const Object* target, Function function) {
    return Insert(std::move(function), target, {}, false);
  }

  bool Remove(ListenerId id) {
    return RemoveWhere([id](const Listener& l) { return l.id == id; }, true);
  }
  template <class T>
  bool Remove(T* target, void (T::*method)(Args...)) {
    auto key = MethodKey(method);
    ObjectHandle handle = target ? target->Handle() : ObjectHandle{};
    return RemoveWhere(
        [&](const Listener& l) { return l.hasMethod && l.target == handle && l.method == key; }, true);
  }
  // Removes every listener bound to this object.
  int RemoveAllOf(const Object* target) {
    if (!target) return 0;
    ObjectHandle handle = target->Handle();
    return RemoveWhere([handle](const Listener& l) { return l.hasTarget && l.target == handle; }, false);
  }
  // Removes listeners whose object was destroyed; returns how many.
  int RemoveDestroyedTargets() {
    return RemoveWhere([](const Listener& l) { return l.hasTarget && !Object::Resolve(l.target); }, false);
  }
  int CountDestroyedTargets() const {
    int count = 0;
    if (_listeners)
      for (const auto& l : *_listeners)
        if (l.hasTarget && !Object::Resolve(l.target)) ++count;
    return count;
  }
  void Clear() { _listeners.reset(); }
  int Count() const { return _listeners ? static_cast<int>(_listeners->size()) : 0; }
  bool HasListeners() const { return Count() > 0; }

  void Raise(Args... args) const {
    std::shared_ptr<const std::vector<Listener>> snapshot = _listeners;
    if (!snapshot) return;
    for (const auto& l : *snapshot) {
      if (l.hasTarget && !Object::Resolve(l.target)) continue;  // its object is gone
      l.function(args...);
    }
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

 private:
  using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Listener {
    ListenerId id;
    Function function;
    ObjectHandle target;
    bool hasTarget = false;
    bool hasMethod = false;
    MethodBytes method{};
  };

  template <class M>
  static MethodBytes MethodKey(M method) {
    static_assert(sizeof(M) <= sizeof(MethodBytes));
    MethodBytes bytes{};
    std::memcpy(bytes.data(), &method, sizeof(M));
    return bytes;
  }

  ListenerId Insert(Function function, const Object* target, MethodBytes method, bool hasMethod) {
    auto next = _listeners ? std::make_shared<std::vector<Listener>>(*_listeners)
                           : std::make_shared<std::vector<Listener>>();
    Listener l;
    ListenerId id{NextId()};
    l.id = id;
    l.function = std::move(function);
    l.hasTarget = target != nullptr;
    l.target = target ? target->Handle() : ObjectHandle{};
    l.hasMethod = hasMethod;
    l.method = method;
    next->push_back(std::move(l));
    _listeners = std::move(next);
    return id;
  }

  template <class Predicate>
  int RemoveWhere(Predicate predicate, bool firstOnly) {
    if (!_listeners) return 0;
    auto next = std::make_shared<std::vector<Listener>>();
    next->reserve(_listeners->size());
    int removed = 0;
    for (const auto& l : *_listeners) {
      if ((!firstOnly || removed == 0) && predicate(l)) {
        ++removed;
        continue;
      }
      next->push_back(l);
    }
    if (removed > 0) _listeners = next->empty() ? nullptr : std::move(next);
    return removed;
  }

  static std::uint64_t NextId() {
    static std::uint64_t counter = 0;
    return ++counter;
  }

  std::shared_ptr<const std::vector<Listener>> _listeners;
};

}  // namespace Engine
