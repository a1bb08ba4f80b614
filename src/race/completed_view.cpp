/*
 * Shows the standings row by row, then the button that requests the next level. Enabling the view
 * starts Reveal, which takes rows from the pool and records them in rankUiItems; disabling it
 * hides those rows and empties the list. The level is looked up afresh at each step, and without
 * one Reveal ends before adding a row or showing the button.
 */
#include "race/completed_view.h"

#include <string>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "race/level_data.h"
#include "race/view_text.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

namespace {

// Null when there is no game or it has no level; the caller does not own the result.
LevelData* CurrentLevel() {
  GameData* game = GameData::instance.Get();
  return game ? game->levelData.get() : nullptr;
}

}  // namespace

void CompletedView::Initialization() {
  const LevelData* data = CurrentLevel();
  // One row for each entry Reveal will show.
  if (rankUiItemPool && data) rankUiItemPool->Fill(static_cast<int>(data->entityLevelDatas.size()));
  if (continueButton) continueButton->GetSceneObject()->SetActive(false);
}

void CompletedView::OnEnabled() {
  InitializedBehaviour::OnEnabled();
  StartRoutine(Reveal());
  if (continueButton) continueButton->onClick.Add(this, &CompletedView::OnContinueButtonClicked);
}

void CompletedView::OnDisabled() {
  InitializedBehaviour::OnDisabled();
  // Rows are hidden rather than destroyed because they come from the pool. Without the clear, the
  // next showing would append to the old list.
  for (const auto& row : rankUiItems)
    if (row) row->GetSceneObject()->SetActive(false);
  rankUiItems.clear();
  if (continueButton) continueButton->onClick.Remove(this, &CompletedView::OnContinueButtonClicked);
}

Engine::Routine CompletedView::Reveal() {
  const LevelData* data = CurrentLevel();
  if (!data) co_return;
  // A copy: the standings keep being reordered while the rows appear.
  const auto standings = data->entityLevelDatas;
  for (std::size_t i = 0; i < standings.size(); ++i) {
    const auto& entry = standings[i];
    RankingUiItem* row = rankUiItemPool ? rankUiItemPool->Get<RankingUiItem>(true) : nullptr;
    if (row) {
      rankUiItems.push_back(row);
      Engine::Transform* transform = row->GetTransform();
      if (rankUiItemParent) transform->SetParent(rankUiItemParent->GetSceneObject()->GetTransform(), false);
      transform->SetLocalRotation(Engine::Quaternion::Identity);
      // Rows come back from the pool in any order; the sibling order is the standings order.
      transform->SetSiblingIndex(static_cast<int>(i));
      const bool isPlayer = entry == data->playerEntityData;
      // The player's entry keeps its name for the race's records; the row says it in the player's language.
      const std::string name = isPlayer ? ViewText::Phrase("you", entry->entityName) : entry->entityName;
      // Places count from 1, so index 0 shows as first.
      row->SetValues(static_cast<int>(i) + 1, name, static_cast<float>(entry->points));
      row->SetColor(isPlayer ? playerColor : defaultColor);
    }
    // Waits even when no row was available, so four entries always take four intervals before the
    // button's own delay.
    co_await Engine::WaitForSeconds(kRowInterval);
  }
  co_await Engine::WaitForSeconds(kButtonDelay);
  if (continueButton) continueButton->GetSceneObject()->SetActive(true);
}

void CompletedView::OnContinueButtonClicked(Tellwick::Kit::Core::PointerEventTrigger*,
                                            const Engine::PointerEventData&) {
  // Looked up again, since the click comes long after Reveal read the level.
  GameData* game = GameData::instance.Get();
  if (game && game->levelData) game->levelData->RequestNextLevel();
}

}  // namespace Mossbank::Galeway
