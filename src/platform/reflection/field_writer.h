#pragma once
// Writes reflected objects and values as JSON, in the forms field_reader.h reads back.
// Floats are written as the shortest text that reads back as the same float.

#include <functional>
#include <string>

#include "platform/core/fields.h"

namespace Engine {

class SceneObject;
class Object;

struct WriteContext {
  // Path written for a reference to a scene object ({"ref": path}); empty writes null. Unset: the
  // names from the object's hierarchy root down ("Root/Child").
  std::function<std::string(const SceneObject& object)> pathOf;
  // Asset address written for a reference ({"asset": address}); empty when the object has none.
  // Asked first, for assets and for template roots. Unset: no reference is written as an asset.
  std::function<std::string(const Object& object)> addressOf;
};

// A JSON object of every reflected field of source, base fields first.
std::string WriteFields(const Object& source, int indent = 2, const WriteContext& context = {});
// One value of the given type as JSON.
std::string WriteValue(const void* value, const ValueType& type, int indent = 2,
                       const WriteContext& context = {});
template <class V>
std::string WriteValue(const V& value, int indent = 2, const WriteContext& context = {}) {
  return WriteValue(&value, ValueTypeOf<V>::Get(), indent, context);
}

}  // namespace Engine
