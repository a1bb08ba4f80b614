/*
 * Stores a record's two tick values as named members and reads them back; both functions must keep
 * using the same names.
 */
#include "kit/core/save/save_data.h"

#include "platform/clock/wall_clock.h"

namespace Tellwick::Kit::Core {

SaveData::SaveData() : creationTime(Engine::Clock::NowTicksLocal()) {}

void AppendMembers(const SaveData& record, Engine::BinaryObject& object) {
  object.members.push_back({"creationTime", record.creationTime});
  object.members.push_back({"timeStamp", record.timeStamp});
}

bool ReadMembers(const Engine::BinaryObject& object, SaveData& record) {
  // With timeStamp missing, creationTime has already been overwritten when this returns false.
  return object.TryGet("creationTime", record.creationTime) && object.TryGet("timeStamp", record.timeStamp);
}

}  // namespace Tellwick::Kit::Core
