#pragma once
// The kit's base progress record: when the record was first created, and a reserved stamp.

#include <cstdint>

#include "platform/serialization/binary_object.h"

namespace Tellwick::Kit::Core {

class SaveData {
 public:
  // Selects the constructor for a record that is about to be filled from storage: it stamps nothing,
  // so the stored creationTime is what the record keeps.
  struct RestoreTag {
    explicit RestoreTag() = default;
  };
  static constexpr RestoreTag kRestore{};

  // Stamps creationTime with the current local time.
  SaveData();
  explicit SaveData(RestoreTag) {}

  std::int64_t creationTime = 0;  // 100-ns ticks since 0001-01-01 00:00 local time
  std::int64_t timeStamp = 0;     // reserved

  bool operator==(const SaveData&) const = default;
};

// Appends this record's fields as members named like the fields, in field order.
void AppendMembers(const SaveData& record, Engine::BinaryObject& object);
// Fills the fields from the members of the same names; false when one is missing or of another type.
bool ReadMembers(const Engine::BinaryObject& object, SaveData& record);

}  // namespace Tellwick::Kit::Core
