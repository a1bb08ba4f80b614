#pragma once
// Runs queued actions of any kind in order, spread over frames: each frame starts at most maxActive
// of the actions that were queued when its turn began. The bound counts starts, not actions still
// running, and an action queued during the turn (one queuing itself again from its Execution, say)
// waits for the next frame, so no frame can be kept busy.

#include <cstdint>
#include <vector>

#include "kit/core/init/mossbank/initialized_behaviour.h"
#include "kit/core/raycast/mossbank/scheduled_action_base.h"
#include "kit/core/raycast/ring_queue.h"
#include "platform/core/fields.h"

namespace Mossbank::Kit::Raycast {

class SimpleScheduler : public Mossbank::Kit::Core::InitializedBehaviour {
  ENGINE_OBJECT(SimpleScheduler, "Mossbank.Kit.Raycast.SimpleScheduler",
                Mossbank::Kit::Core::InitializedBehaviour)
 public:
  // Actions started per frame.
  int maxActive = 1;
  // Oldest first. Entries are the callers' actions.
  Tellwick::Kit::Core::detail::RingQueue<ScheduledActionBase*> queued;
  // The actions started this frame, in order; the slots after completedThisFrame are empty.
  std::vector<ScheduledActionBase*> active;
  // The frame last served.
  std::int64_t lastPerformedFrame = 0;
  // Actions started this frame.
  int completedThisFrame = 0;

  static void DeclareFields(Engine::Fields<SimpleScheduler>& f) {
    f.Add("maxActive", &SimpleScheduler::maxActive);
  }

  // Appends the action and marks it pending; it must stay alive until started (or it leaves the
  // queue when destroyed).
  void Enqueue(ScheduledActionBase& action);
  // Drops every queued entry of the action.
  void Forget(ScheduledActionBase& action);

  void OnFrame() override;
  void OnDestroyed() override;

 protected:
  void Initialization() override;
};

}  // namespace Mossbank::Kit::Raycast
