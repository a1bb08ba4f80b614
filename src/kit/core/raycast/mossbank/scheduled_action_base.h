#pragma once
// A unit of work for a SimpleScheduler. The caller owns it; one destroyed while queued leaves the
// queue of the scheduler it was last queued with.

#include "platform/core/ref.h"

namespace Mossbank::Kit::Raycast {

class SimpleScheduler;

class ScheduledActionBase {
 public:
  ScheduledActionBase() = default;
  virtual ~ScheduledActionBase();
  // Queues hold actions by address.
  ScheduledActionBase(const ScheduledActionBase&) = delete;
  ScheduledActionBase& operator=(const ScheduledActionBase&) = delete;

  // True from Enqueue until the scheduler starts it.
  bool Pending() const { return pending; }
  // True once the action has called Complete.
  bool Completed() const { return completed; }
  // Clears pending, then runs the work.
  void Execute();

 protected:
  virtual void Execution() = 0;
  void Complete() { completed = true; }

  bool pending = false;
  bool completed = false;

 private:
  friend class SimpleScheduler;
  Engine::Ref<SimpleScheduler> _scheduler;
};

}  // namespace Mossbank::Kit::Raycast
