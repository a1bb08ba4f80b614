#pragma once
// One racer's line in the standings of a level.

#include <string>

#include "platform/core/ref.h"
#include "racers/entity.h"

namespace Mossbank::Galeway {

class EntityLevelData {
 public:
  explicit EntityLevelData(Entity* racer) : entity(racer) {}

  Engine::Ref<Entity> entity;
  float progress = 0.0f;  // share of the course covered, 1 once past the goal
  bool completed = false;
  float distance = 0.0f;        // reserved
  float completionTime = 0.0f;  // the race clock when the racer reached the finish, seconds
  bool failed = false;
  std::string entityName;  // empty until named
  int points = 0;
};

}  // namespace Mossbank::Galeway
