#pragma once
// Engine objects: a name, a unique id and an alive state, reachable through weak handles.

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class TypeInfo;

// Slot index plus generation: a handle to a destroyed object never resolves again.
struct ObjectHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  bool operator==(const ObjectHandle&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& GetName() const { return _name; }
  virtual void SetName(std::string_view name) { _name = name; }
  // Unique for the life of the process; never reused.
  std::int64_t GetInstanceId() const { return _instanceId; }
  ObjectHandle Handle() const { return _handle; }
  // False from the moment the object is destroyed; references read as empty from then on.
  bool IsAlive() const { return _alive; }

  virtual const TypeInfo& GetType() const;
  static const TypeInfo& StaticType();

  // Resolves a handle to a live object, or null.
  static Object* Resolve(ObjectHandle handle);

 protected:
  friend class Runtime;
  // Marks the object dead and frees its handle slot; memory stays until its owner releases it.
  void MarkDestroyed();

 private:
  std::string _name;
  std::int64_t _instanceId = 0;
  ObjectHandle _handle;
  bool _alive = true;
};

// True when the pointer is set and the object is alive: the "missing or destroyed" check.
inline bool IsAlive(const Object* object) { return object && object->IsAlive(); }

}  // namespace Engine
