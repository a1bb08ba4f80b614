#include "kit/core/raycast/mossbank/simple_scheduler.h"

#include <algorithm>

#include "platform/core/time.h"

namespace Mossbank::Kit::Raycast {

void SimpleScheduler::Initialization() {
  // Actions queued before the set-up stay queued.
  active.assign(static_cast<std::size_t>(std::max(maxActive, 0)), nullptr);
}

void SimpleScheduler::Enqueue(ScheduledActionBase& action) {
  action.pending = true;
  action._scheduler = this;
  queued.Push(&action);
}

void SimpleScheduler::Forget(ScheduledActionBase& action) {
  queued.RemoveAll(&action);
  std::replace(active.begin(), active.end(), &action, static_cast<ScheduledActionBase*>(nullptr));
}

void SimpleScheduler::OnFrame() {
  Super::OnFrame();
  completedThisFrame = 0;
  std::fill(active.begin(), active.end(), nullptr);
  const std::int64_t frame = Engine::Time::FrameCount();
  if (queued.Empty() || lastPerformedFrame >= frame) return;
  // Only actions that were queued when this frame's turn began may start in it: one queued while
  // the loop runs (an action queuing itself, say) waits for the next frame, so the loop ends after
  // at most maxActive starts whatever the actions do.
  const int waiting = static_cast<int>(queued.Size());
  const int starts = std::min(maxActive, waiting);
  while (completedThisFrame < starts && !queued.Empty()) {
    ScheduledActionBase* action = queued.Pop();
    if (static_cast<std::size_t>(completedThisFrame) < active.size()) active[completedThisFrame] = action;
    ++completedThisFrame;
    action->Execute();
  }
  lastPerformedFrame = frame;
}

void SimpleScheduler::OnDestroyed() {
  Super::OnDestroyed();
  // Actions still queued are never run.
  queued.Clear();
  std::fill(active.begin(), active.end(), nullptr);
}

}  // namespace Mossbank::Kit::Raycast
