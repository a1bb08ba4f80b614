#pragma once
// Reports the start and end of play and every level start, completion and failure to the
// publisher's analytics SDK, with level number levelsCompleted + 1 and the current attempt.

#include "platform/core/component.h"

namespace Mossbank::Galeway {

class PellamAnalyticsController : public Engine::Behaviour {
  ENGINE_OBJECT(PellamAnalyticsController, "Mossbank.Galeway.PellamAnalyticsController", Engine::Behaviour)
 public:
  void OnBeforeFirstFrame() override;
  void OnDestroyed() override;

  void OnLevelStarted();
  void OnLevelCompleted();
  void OnLevelFailed();
};

}  // namespace Mossbank::Galeway
