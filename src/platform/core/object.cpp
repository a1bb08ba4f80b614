/*
 * Gives every object a slot in a process-wide table and a handle made of slot index and
 * generation. Construction claims a slot, destruction empties it and raises its generation, and
 * Resolve compares generations to turn away old handles. The table is shared without locking.
 */
#include "platform/core/object.h"

#include <cassert>
#include <vector>

#include "platform/core/type_info.h"

namespace Engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used so a zero handle is always null
  std::vector<std::uint32_t> freeSlots;
  std::int64_t nextInstanceId = 1;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() {
  auto& registry = GetRegistry();
  std::uint32_t index;
  if (!registry.freeSlots.empty()) {
    index = registry.freeSlots.back();
    registry.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(registry.slots.size());
    registry.slots.push_back({});
  }
  registry.slots[index].object = this;
  _handle = {index, registry.slots[index].generation};
  // Unlike slots, ids only count up, so a reused slot still gets a new id.
  _instanceId = registry.nextInstanceId++;
}

Object::~Object() { MarkDestroyed(); }

void Object::MarkDestroyed() {
  // An object may be marked dead before its memory goes; the destructor's later call then must not
  // free the slot twice.
  if (!_alive) return;
  _alive = false;
  auto& slot = GetRegistry().slots[_handle.index];
  assert(slot.object == this);
  slot.object = nullptr;
  // After slot 3 moves from generation 1 to 2, handle {3, 1} no longer matches. Zero is skipped
  // because it means null.
  if (++slot.generation == 0) slot.generation = 1;
  GetRegistry().freeSlots.push_back(_handle.index);
}

Object* Object::Resolve(ObjectHandle handle) {
  if (handle.IsNull()) return nullptr;
  auto& slots = GetRegistry().slots;
  if (handle.index >= slots.size()) return nullptr;
  const Slot& slot = slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

const TypeInfo& Object::StaticType() {
  static const TypeInfo info = TypeInfo::MakeRoot("Engine.Object");
  return info;
}

const TypeInfo& Object::GetType() const { return StaticType(); }

}  // namespace Engine
