#pragma once
// The player's progress: the one record that outlives a run, stored in "progress.sav".

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "kit/core/save/save_data.h"
#include "platform/core/fields.h"
#include "platform/serialization/binary_object.h"

namespace Mossbank::Galeway {

class SaveData : public Tellwick::Kit::Core::SaveData {
 public:
  static constexpr const char* kClassName = "Mossbank.Galeway.SaveData";

  // Every counter 0, no level, creationTime stamped now.
  SaveData() = default;
  // Stamps nothing; for a record about to be filled from storage.
  explicit SaveData(RestoreTag tag) : Tellwick::Kit::Core::SaveData(tag) {}

  std::int32_t cash = 0;                       // reserved: stored and loaded only
  std::optional<std::string> lastPlayedLevel;  // reserved: stored and loaded only; may be null
  std::int32_t levelsCompleted = 0;            // levels won; never negative once read
  std::int32_t currentAttempt = 0;             // attempts at the current level; never negative once read
  bool reviewFlowCompleted = false;
  float playTime = 0.0f;  // seconds of scaled game time

  bool operator==(const SaveData&) const = default;

  // The JSON form (lastPlayedLevel, reserved and possibly null, is left out of it).
  static void DeclareFields(Engine::Fields<SaveData>& f) {
    f.Add("cash", &SaveData::cash);
    f.Add("levelsCompleted", &SaveData::levelsCompleted);
    f.Add("currentAttempt", &SaveData::currentAttempt);
    f.Add("reviewFlowCompleted", &SaveData::reviewFlowCompleted);
    f.Add("playTime", &SaveData::playTime);
    f.Add("creationTime", static_cast<std::int64_t SaveData::*>(&SaveData::creationTime));
    f.Add("timeStamp", static_cast<std::int64_t SaveData::*>(&SaveData::timeStamp));
  }
};

// Counts one more, stopping at the largest value rather than wrapping into the negatives.
inline void CountOne(std::int32_t& counter) {
  if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

// The level number shown for a record: levels won plus one, saturated.
inline std::int32_t LevelNumberOf(const SaveData& record) {
  std::int32_t number = record.levelsCompleted < 0 ? 0 : record.levelsCompleted;
  CountOne(number);
  return number;
}

// The record as stream members: its own fields first, then the kit record's, under their plain names.
Engine::BinaryObject ToBinaryObject(const SaveData& record);
// Reads a record by member name without running the constructor; false for another class or a
// missing or mistyped member. Members the record does not know are ignored. A negative count (a
// damaged file) reads as 0; the stored bytes stay as they are until the next write.
bool FromBinaryObject(const Engine::BinaryObject& object, std::optional<SaveData>& out);

}  // namespace Mossbank::Galeway
