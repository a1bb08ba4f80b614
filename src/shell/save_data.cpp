/*
 * Turns the progress record into an object of named members for storage and back again. Both
 * directions spell the member names out separately, so a rename must be made in both, and records
 * already stored under the old name would then fail to load.
 */
#include "shell/save_data.h"

#include <algorithm>

namespace Mossbank::Galeway {

Engine::BinaryObject ToBinaryObject(const SaveData& record) {
  Engine::BinaryObject object;
  object.className = SaveData::kClassName;
  object.members = {
      {"cash", record.cash},
      {"lastPlayedLevel", record.lastPlayedLevel},
      {"levelsCompleted", record.levelsCompleted},
      {"currentAttempt", record.currentAttempt},
      {"reviewFlowCompleted", record.reviewFlowCompleted},
      {"playTime", record.playTime},
  };
  Tellwick::Kit::Core::AppendMembers(record, object);
  return object;
}

bool FromBinaryObject(const Engine::BinaryObject& object, std::optional<SaveData>& out) {
  // Emptied first, so a failed read leaves no record from an earlier call behind.
  out.reset();
  if (object.className != SaveData::kClassName) return false;
  SaveData record(SaveData::kRestore);
  bool complete =
      object.TryGet("cash", record.cash) && object.TryGet("lastPlayedLevel", record.lastPlayedLevel) &&
      object.TryGet("levelsCompleted", record.levelsCompleted) &&
      object.TryGet("currentAttempt", record.currentAttempt) &&
      object.TryGet("reviewFlowCompleted", record.reviewFlowCompleted) &&
      object.TryGet("playTime", record.playTime) && Tellwick::Kit::Core::ReadMembers(object, record);
  if (!complete) return false;
  // Clamping comes after the completeness check: a stored count of -3 loads as 0 and does not fail
  // the read.
  record.levelsCompleted = std::max(record.levelsCompleted, std::int32_t{0});
  record.currentAttempt = std::max(record.currentAttempt, std::int32_t{0});
  out = std::move(record);
  return true;
}

}  // namespace Mossbank::Galeway
