/*
 * Scales a wrapper by its parent whenever one was assigned, without looking at hasParent.
 */
#include "kit/core/time/sub_time_wrapper_controller.h"

#include <utility>

namespace Tellwick::Kit::Core {

float SubTimeWrapperController::timeScale() const {
  if (parent.WasAssigned()) return _timeScale * ParentScale();
  return _timeScale;
}

SubTimeWrapperController* SubTimeWrapperController::Initialize(TimeWrapperController* parent, float timeScale,
                                                               std::string name) {
  TimeWrapperController::Initialize(timeScale, std::move(name));
  // A null parent passes the check and ListenTo then drops the former one, whereas the base form
  // keeps it.
  if (!RefuseParent(parent)) ListenTo(parent);
  return this;
}

}  // namespace Tellwick::Kit::Core
