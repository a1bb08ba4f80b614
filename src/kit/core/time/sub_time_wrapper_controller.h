#pragma once
// A wrapper whose scale is always relative to its parent's effective scale.

#include <string>

#include "kit/core/time/time_wrapper_controller.h"

namespace Tellwick::Kit::Core {

class SubTimeWrapperController : public TimeWrapperController {
  ENGINE_OBJECT(SubTimeWrapperController, "Tellwick.Kit.Core.SubTimeWrapperController", TimeWrapperController)
 public:
  using TimeWrapperController::Initialize;

  // The own scale times the parent's effective scale (a destroyed parent's last one); the own scale
  // alone without a parent.
  float timeScale() const override;
  // The own scale.
  float RelativeTimeScale() const { return _timeScale; }

  // Like the root form, then listens to parent (hasParent is never consulted by a sub wrapper). A
  // parent that would close a loop is refused as SetParent refuses it.
  SubTimeWrapperController* Initialize(TimeWrapperController* parent, float timeScale = 1.0f,
                                       std::string name = {});
};

}  // namespace Tellwick::Kit::Core
