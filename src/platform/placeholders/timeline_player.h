#pragma once
// An authored timeline (the splash sequence, say). Timelines are not evaluated: the component holds
// its place in scene files.

#include "platform/core/component.h"

namespace Engine {

class TimelinePlayer : public Behaviour {
  ENGINE_OBJECT(TimelinePlayer, "Engine.TimelinePlayer", Behaviour)
};

}  // namespace Engine
