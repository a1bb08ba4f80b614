#pragma once
// What a type's authored fields are: names, value kinds and how to reach them. The builder that
// declares them, and the value types of the math types, are in fields.h.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class TypeInfo;
struct ValueType;

enum class ValueKind : std::uint8_t {
  Bool,
  Int32,
  UInt32,
  Int64,
  Float,
  Double,
  String,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Curve,
  LayerMask,
  Enum,
  Reference,
  List,
  Struct,
};

// Names and values of an enumeration; flag enumerations combine members with '|'.
struct EnumInfo {
  std::string name;
  bool isFlags = false;
  std::vector<std::pair<std::string, std::int64_t>> members;

  const char* NameOf(std::int64_t value) const;
  bool TryParse(std::string_view text, std::int64_t& value) const;
  // Flag text in the engine's form: member names joined with ", " (or the zero member's name).
  std::string ToText(std::int64_t value) const;
};

// Specialize with ENGINE_ENUM or ENGINE_FLAGS.
template <class E>
struct EnumTraits;

struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  // Address of the field inside its owner (an Object for object types, the struct otherwise).
  std::function<void*(void* owner)> address;
};

struct FieldList {
  std::vector<FieldInfo> fields;
};

struct ValueType {
  ValueKind kind = ValueKind::Int32;
  std::string_view name;
  void (*copy)(void* destination, const void* source) = nullptr;  // plain value copy
  // Enum: the names; size of the underlying integer in bytes.
  const EnumInfo* (*enumInfo)() = nullptr;
  std::uint8_t enumSize = 0;
  bool enumSigned = true;
  // Reference: the type a referenced object must be.
  const TypeInfo& (*referenceTarget)() = nullptr;
  // List.
  const ValueType* element = nullptr;
  std::size_t (*listSize)(const void* list) = nullptr;
  void (*listResize)(void* list, std::size_t size) = nullptr;
  void* (*listAt)(void* list, std::size_t index) = nullptr;
  // Struct.
  const FieldList* (*structFields)() = nullptr;
};

template <class V, class Enable = void>
struct ValueTypeOf;

template <class Owner>
class Fields;

}  // namespace Engine
