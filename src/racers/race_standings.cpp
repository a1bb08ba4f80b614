/*
 * Reaches the current standings through a registered lookup and records crashes in them.
 */
#include "racers/race_standings.h"

#include <algorithm>

namespace Mossbank::Galeway {
namespace {

// Null until SetCurrentSource is called. The lookup runs anew on each call of Current, so a change
// of level needs no update here.
RaceStandings* (*source)() = nullptr;

}  // namespace

void RaceStandings::OnEntityFailed(Entity* entity) {
  // A null entity matches no entry, not even one whose own racer is null.
  auto entry = std::find_if(entityLevelDatas.begin(), entityLevelDatas.end(),
                            [entity](const auto& e) { return entity && e && e->entity.Get() == entity; });
  // Set before the event, so listeners already see the failed flag.
  if (entry != entityLevelDatas.end()) (*entry)->failed = true;
  onEntityFailed.Raise(entity);
}

RaceStandings* RaceStandings::Current() { return source ? source() : nullptr; }

void RaceStandings::SetCurrentSource(RaceStandings* (*lookup)()) { source = lookup; }

}  // namespace Mossbank::Galeway
