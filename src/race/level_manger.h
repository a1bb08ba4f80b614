#pragma once
// Runs one level inside the level scene: builds the track, places the finish and the racers, starts
// the race on the player's first press, keeps the standings and the crown, and decides win or loss.

#include <memory>
#include <string>
#include <vector>

#include "kit/core/init/mossbank/singleton_mb.h"
#include "platform/assets/scene_object_template.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui_events/pointer_event_data.h"

namespace Engine {
class RichTextLabel;
class Terrain;
}  // namespace Engine

namespace Tellwick::Kit::Core {
class PointerEventTrigger;
}  // namespace Tellwick::Kit::Core

namespace Tellwick::Kit::Ui {
class SimpleFillProgressBar;
class UiElement;
}  // namespace Tellwick::Kit::Ui

namespace Mossbank::Kit::Core {
class State;
class StateMachine;
}  // namespace Mossbank::Kit::Core

namespace Mossbank::Galeway {

class AiManager;
class Entity;
class LevelData;
class PlayerEntity;
class RandomNameGenerator;
class SoundInstancePlaceholder;
class TrackSectionBuilder;
class WinTrigger;

class LevelManger final : public Kit::Core::SingletonMb<LevelManger> {
  ENGINE_OBJECT(LevelManger, "Mossbank.Galeway.LevelManger", Kit::Core::SingletonMb<LevelManger>)
 public:
  static void DeclareFields(Engine::Fields<LevelManger>& f);

  bool buildTrack = true;
  Engine::Ref<TrackSectionBuilder> _sectionBuilder;
  Engine::Ref<PlayerEntity> player;
  Engine::Ref<AiManager> _aiManager;
  Engine::Ref<RandomNameGenerator> _randomNameGenerator;
  Engine::Ref<Engine::SceneObject> crownTemplate;
  Engine::Ref<Engine::Terrain> terrain;
  Engine::Ref<Engine::Transform> startPoint;
  Engine::Ref<Engine::Transform> endPoint;
  Engine::Ref<Engine::SceneObject> startView;
  Engine::Ref<Engine::SceneObject> playView;
  Engine::Ref<Engine::SceneObject> failedView;
  Engine::Ref<Engine::SceneObject> completedView;
  bool updateViews = false;
  Engine::Ref<Kit::Core::StateMachine> stateMachine;
  Engine::Ref<Kit::Core::State> menuState;
  Engine::Ref<Kit::Core::State> failedState;
  Engine::Ref<SoundInstancePlaceholder> playerCrownSound;
  Engine::Ref<Engine::Transform> crown;                // run time
  Engine::Ref<Entity> lastFirst;                       // run time
  Engine::Ref<Engine::RectTransform> progressElement;  // authored, not used
  Engine::Ref<Engine::RichTextLabel> rankText;
  Engine::Ref<Tellwick::Kit::Ui::SimpleFillProgressBar> progressBar;
  Engine::Ref<Engine::RichTextLabel> levelNumberText;
  std::vector<Engine::Ref<Engine::SceneObject>> enableOnStartView;
  std::vector<Engine::Ref<Engine::SceneObject>> disableOnStartView;
  std::vector<Engine::Ref<Engine::SceneObject>> enableOnPlay;
  std::vector<Engine::Ref<Engine::SceneObject>> disableOnPlay;
  std::vector<Engine::Ref<Engine::SceneObject>> enableOnWin;
  std::vector<Engine::Ref<Engine::SceneObject>> disableOnWin;
  std::vector<Engine::Ref<Engine::SceneObject>> disableOnFail;  // authored, not used
  Engine::Ref<Tellwick::Kit::Ui::UiElement> winNextButton;
  Engine::Ref<Tellwick::Kit::Ui::UiElement> failNextButton;
  Engine::Ref<Engine::RichTextLabel>
      failViewRankingText;  // authored, not used (the failed state has its own)
  Engine::Ref<Engine::RichTextLabel> failViewCrashedText;  // authored, not used

  void AddEntity(Entity* entity);
  void StartLevel();
  void OnEntityCompleted(int placing, Entity* entity, float time);
  void OnEntityFailed(Entity* entity);
  void LevelCompleted();
  void LevelFailed();
  void OrderEntities();
  void SetCrown();
  void GetCompletionPercentages();
  // "1st", "2nd", "3rd", "4th", "11th", "21st", "112th": the ordinal of any rank, in the active text
  // configuration's language (English without one).
  static std::string GetRankingText(int rank);
  void UpdatePlayerProgressUi();
  void UpdatePlayerRankUi();
  void SetLevelNumberUi();
  void ShowStartView(bool value);
  void ShowPlayView(bool value);
  void ShowWinView(bool value);
  // What the win and fail views' next buttons do.
  void OnNextButtonClicked();
  void OnNextButtonClicked(Tellwick::Kit::Core::PointerEventTrigger* sender,
                           const Engine::PointerEventData& eventData);

  // The player's 1-based place in the standings; 0 when the player has no entry.
  int PlayerRank() const;
  // The level number shown to the player.
  int LevelNumber() const;

  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnAfterFrame() override;
  void OnDestroyed() override;

 private:
  // Track ends and the finish must lie within this many units of the origin and the start.
  static constexpr float kMaxTrackExtent = 100000.0f;

  // Sets the level up over several frames, then enables the manager.
  Engine::Routine LevelStartRoutine();
  // Hands the level back to the game manager as one that cannot be played.
  void CannotBePlayed(const std::string& reason);
  // Empty when that part of the level can be played; else why not.
  std::string TerrainProblem() const;
  static std::string SectionListProblem(
      const std::vector<Engine::Ref<Engine::SceneObjectTemplate>>& sections);
  std::string BuiltTrackProblem(std::size_t expected) const;
  std::string FinishProblem(const WinTrigger* trigger) const;
  static void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active);
  LevelData* Data() const;

  void SubscribeNextButtons(bool subscribe);
  void WarmRankText();

  std::shared_ptr<LevelData> _levelData;  // the level data this manager subscribed to
  int _shownRank = 0;                     // the rank rankText shows; 0 for none yet
  bool _nextButtonsSubscribed = false;
  std::vector<Engine::Component*> _racerScratch;
};

}  // namespace Mossbank::Galeway
