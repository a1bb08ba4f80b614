#pragma once
// Asks the store for a review once the player is engaged: from the second attempt at a level, after
// two minutes of play, until one review flow has been launched. The flow's information is requested
// when such a level starts and the flow launched when it ends, won or lost.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/services/store_review.h"

namespace Mossbank::Galeway {

class ReviewController : public Engine::Behaviour {
  ENGINE_OBJECT(ReviewController, "Mossbank.Galeway.ReviewController", Engine::Behaviour)
 public:
  static constexpr int kMinimumAttempt = 2;
  static constexpr float kMinimumPlayTime = 120.0f;

  std::unique_ptr<Engine::ReviewManager> reviewManager;
  std::shared_ptr<const Engine::ReviewInfo> playReviewInfo;
  bool shouldShow = false;

  void OnBeforeFirstFrame() override;

  void OnStarted();
  void OnCompleted();
  void OnFailed();

 private:
  Engine::Routine _RequestReviewInfo();
  Engine::Routine _LaunchReviewFlow();
};

}  // namespace Mossbank::Galeway
