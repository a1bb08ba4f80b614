#pragma once
// Reads authored values from JSON into reflected objects and structs (see fields.h).
//
// Value forms: bool; numbers (also "Infinity", "-Infinity", "NaN" for floats); strings; vectors as
// [x, y, z] or {"x": .., "y": ..}; quaternions as {"x", "y", "z", "w"} or Euler degrees [x, y, z];
// colours as [r, g, b, a] ([r, g, b] is opaque), {"r", ..} or "#RRGGBB[AA]"; curves as
// {"keys": [{"time", "value", "inTangent", "outTangent"}]} or [[t, v, in, out], ...]; enums by name or
// value, flags as "A, B", "A|B" or a number; layer masks as a number or a list of layer names or
// numbers; lists as arrays; structs as objects; references as {"ref": "Root/Child"} (an object of the
// same file), {"ref": "Root/Child", "component": "Full.Type.Name"}, {"asset": "address"} or null.
//
// A bad value is reported (file, JSON path, what was expected) and leaves the target's default in
// place; the other values are still read. Unknown field names are warnings.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/reflection/load_error.h"

namespace Engine {

class SceneObject;
class Object;
class TypeInfo;

struct ReadContext {
  std::string file;      // named in errors
  std::string jsonPath;  // where the value being read sits in its file, prefixed to error paths
  // Resolves {"ref": path} to an object of the same file; null when there is none. Unset: references
  // by path are errors.
  std::function<SceneObject*(std::string_view path)> findObject;
  // Resolves {"asset": address} for a reference whose target type is target (a template's root
  // object for a SceneObject target). Null with error set when it fails. Unset: asset references are
  // errors.
  std::function<Object*(std::string_view address, const TypeInfo& target, std::string& error)> loadAsset;
};

// Reads a JSON object of field values into target's reflected fields. True when the text parsed and
// no value was in error (warnings allowed).
bool ReadFields(Object& target, std::string_view jsonText, const ReadContext& context,
                std::vector<LoadError>& errors);

// Reads one value of the given type (a field's ValueType) from JSON text.
bool ReadValue(void* target, const ValueType& type, std::string_view jsonText, const ReadContext& context,
               std::vector<LoadError>& errors);

// Reads a struct, list or plain value of a declared type.
template <class V>
bool ReadValue(V& target, std::string_view jsonText, const ReadContext& context,
               std::vector<LoadError>& errors) {
  return ReadValue(&target, ValueTypeOf<V>::Get(), jsonText, context, errors);
}

}  // namespace Engine
