#pragma once
// One serialized class instance as plain data: the class name, the identity of its library and its
// named members, each a primitive value or a string that may be null. The binary object stream
// (binary_object_stream.h) writes and reads exactly this model.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// Text that may be null, the way string members are stored.
using NullableString = std::optional<std::string>;

// The member kinds the stream supports: fixed-size integers, booleans, floats and nullable text.
using BinaryValue = std::variant<bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t, std::int32_t,
                                 std::uint32_t, std::int64_t, std::uint64_t, float, double, NullableString>;

struct BinaryMember {
  std::string name;
  BinaryValue value;
};

struct BinaryObject {
  std::string className;              // with its namespace, e.g. "Mossbank.Galeway.SaveData"
  std::string libraryName;            // identity text of the library that defines the class
  std::vector<BinaryMember> members;  // in stream order; names are unique

  // The member with this name, or null. The pointer lives as long as members is not changed.
  const BinaryMember* Find(std::string_view name) const {
    for (const auto& member : members)
      if (member.name == name) return &member;
    return nullptr;
  }

  // Copies the named member into out when it exists and holds exactly a T; out is untouched otherwise.
  template <class T>
  bool TryGet(std::string_view name, T& out) const {
    const BinaryMember* member = Find(name);
    if (!member) return false;
    const T* value = std::get_if<T>(&member->value);
    if (!value) return false;
    out = *value;
    return true;
  }
};

}  // namespace Engine
