/*
 * Unlinks a dying action from its scheduler and runs a started one.
 */
#include "kit/core/raycast/mossbank/scheduled_action_base.h"

#include "kit/core/raycast/mossbank/simple_scheduler.h"

namespace Mossbank::Kit::Raycast {

ScheduledActionBase::~ScheduledActionBase() {
  if (SimpleScheduler* scheduler = _scheduler.Get()) scheduler->Forget(*this);
}

void ScheduledActionBase::Execute() {
  // Cleared first, so an Execution that queues the action again leaves it pending.
  pending = false;
  Execution();
}

}  // namespace Mossbank::Kit::Raycast
