/*
 * Runs the store review in two steps across a level. A level start decides shouldShow and, if it
 * holds, requests the review information; the level's end launches the flow with the stored
 * playReviewInfo. Both steps are routines that wait for a store operation across frames, and a
 * successful launch is recorded in the save so that it is not repeated.
 */
#include "services/review_controller.h"

#include <string>

#include "platform/log/log.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

void ReviewController::OnBeforeFirstFrame() {
  Engine::Behaviour::OnBeforeFirstFrame();
  reviewManager = Engine::StoreReview::Current().CreateManager();
  if (GameData* game = GameData::instance.Get()) {
    game->onLevelStarted.Add(this, &ReviewController::OnStarted);
    game->onLevelCompleted.Add(this, &ReviewController::OnCompleted);
    game->onLevelFailed.Add(this, &ReviewController::OnFailed);
  }
}

void ReviewController::OnStarted() {
  GameData* game = GameData::instance.Get();
  const SaveData* save = game ? game->saveData.get() : nullptr;
  // Decided anew at each level start. Attempt 2 with 120 seconds played qualifies; attempt 1 or
  // 119 seconds does not, and neither does a missing save.
  shouldShow = save && save->currentAttempt >= kMinimumAttempt && !save->reviewFlowCompleted &&
               save->playTime >= kMinimumPlayTime;
  if (shouldShow) StartRoutine(_RequestReviewInfo());
}

void ReviewController::OnCompleted() {
  if (shouldShow) StartRoutine(_LaunchReviewFlow());
}

void ReviewController::OnFailed() {
  if (shouldShow) StartRoutine(_LaunchReviewFlow());
}

Engine::Routine ReviewController::_RequestReviewInfo() {
  Engine::Log::Info("Requesting review info.");
  std::shared_ptr<const Engine::ReviewOperation> operation = reviewManager->RequestReviewFlow();
  // The routine's own shared pointer keeps the operation alive while the wait condition polls it
  // through this raw pointer.
  const Engine::ReviewOperation* waited = operation.get();
  co_await Engine::WaitUntil([waited] { return waited->IsDone(); });
  if (operation->Error() != Engine::ReviewErrorCode::NoError) {
    Engine::Log::Warning("Requesting review info failed.\r\n{0}", Engine::ToString(operation->Error()));
    co_return;
  }
  playReviewInfo = operation->Info();
  Engine::Log::Info("Requesting review info succeeded.");
}

Engine::Routine ReviewController::_LaunchReviewFlow() {
  Engine::Log::Info("Launching review flow.");
  std::shared_ptr<const Engine::ReviewOperation> operation = reviewManager->LaunchReviewFlow(playReviewInfo);
  const Engine::ReviewOperation* waited = operation.get();
  co_await Engine::WaitUntil([waited] { return waited->IsDone(); });
  // The information serves one launch, whether it succeeds or not; the next qualifying level start
  // requests it anew.
  playReviewInfo = nullptr;
  if (operation->Error() != Engine::ReviewErrorCode::NoError) {
    Engine::Log::Warning("Launching review flow failed.\r\n{0}", Engine::ToString(operation->Error()));
    co_return;
  }
  Engine::Log::Info("Launching review flow succeeded.");
  // Reached only without an error, so after a failed launch a later level start can qualify again.
  shouldShow = false;
  if (GameData* game = GameData::instance.Get()) {
    if (game->saveData) game->saveData->reviewFlowCompleted = true;
    game->RequestSave();
  }
}

}  // namespace Mossbank::Galeway
