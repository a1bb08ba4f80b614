#pragma once
// Weak reference to an engine object; reads as empty once the object is destroyed.

#include <type_traits>

#include "platform/core/object.h"

namespace Engine {

// Type-erased part of every Ref, so reflection can read and write references of any type.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* object)
      : _handle(object && object->IsAlive() ? object->Handle() : ObjectHandle{}) {}

  Object* GetObject() const { return Object::Resolve(_handle); }
  void SetObject(const Object* object) {
    _handle = object && object->IsAlive() ? object->Handle() : ObjectHandle{};
  }
  ObjectHandle Handle() const { return _handle; }
  // True when something was assigned, even if it has been destroyed since.
  bool WasAssigned() const { return !_handle.IsNull(); }
  void Reset() { _handle = {}; }
  bool SameObject(const RefBase& other) const { return _handle == other._handle; }

 protected:
  ObjectHandle _handle;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : RefBase(object) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : RefBase(other.Get()) {}

  // Null when the object is missing or destroyed.
  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  Ref& operator=(T* object) {
    SetObject(object);
    return *this;
  }
  // Same object: two references to different destroyed objects differ, and a destroyed reference
  // differs from an empty one.
  bool operator==(const Ref& other) const { return _handle == other._handle; }
  // Compares what the reference resolves to: a destroyed reference equals null.
  bool operator==(const T* object) const { return Get() == object; }
};

}  // namespace Engine
