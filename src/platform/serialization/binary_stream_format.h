#pragma once
// Record and type codes of the binary object stream, shared by its writer and reader.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <variant>

#include "platform/serialization/binary_object.h"

namespace Engine::BinaryStreamFormat {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
};

enum class BinaryType : std::uint8_t { Primitive = 0, String = 1 };

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

inline constexpr std::int32_t kMajorVersion = 1;
inline constexpr std::int32_t kMinorVersion = 0;
inline constexpr std::size_t kHeaderSize = 17;  // record type, root id, header id, major, minor

// Primitive code of each BinaryValue alternative, in variant order; the last (text) has none.
inline constexpr PrimitiveType kPrimitiveOfAlternative[] = {
    PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::SByte,  PrimitiveType::Int16,
    PrimitiveType::UInt16,  PrimitiveType::Int32,  PrimitiveType::UInt32, PrimitiveType::Int64,
    PrimitiveType::UInt64,  PrimitiveType::Single, PrimitiveType::Double,
};
static_assert(std::size(kPrimitiveOfAlternative) + 1 == std::variant_size_v<BinaryValue>);
inline constexpr std::size_t kTextAlternative = std::variant_size_v<BinaryValue> - 1;

}  // namespace Engine::BinaryStreamFormat
