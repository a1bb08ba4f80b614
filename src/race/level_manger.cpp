/*
 * Drives a level from loading to its result. A start routine checks and builds the track, places
 * the finish, registers the racers and only then enables the manager. From there each frame
 * advances the clock and computes progress, and the later frame callback sorts the standings,
 * moves the crown and refreshes the labels. Finish and failure events from the shared level data
 * lead to the win path or to the failed state. The standings vector is the common state: its order
 * is the ranking, so code that reads places depends on an earlier sort.
 */
#include "race/level_manger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/ai_manager.h"
#include "kit/core/pool/pool_manager.h"
#include "kit/core/state/mossbank/state.h"
#include "kit/core/state/mossbank/state_machine.h"
#include "kit/core/utils/utils.h"
#include "kit/ui/progress/simple_fill_progress_bar.h"
#include "kit/ui/ui_element.h"
#include "platform/app/application.h"
#include "platform/core/fields.h"
#include "platform/core/routine.h"
#include "platform/core/runtime.h"
#include "platform/math/random.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/terrain_scene/terrain.h"
#include "platform/text/rich_text_label.h"
#include "race/level_data.h"
#include "race/random_name_generator.h"
#include "race/view_text.h"
#include "race/win_trigger.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/player_entity.h"
#include "racers/sound_instance_placeholder.h"
#include "shell/game_data.h"
#include "shell/game_manager.h"
#include "shell/level_asset.h"
#include "shell/save_data.h"
#include "track/terrain_map_generator.h"
#include "track/track_section_builder.h"

namespace Mossbank::Galeway {

using Engine::Ref;
using Engine::SceneObject;
using Engine::Vector3;

// Registers the members that scene data can fill. The crown and the last leader are left out
// because they are set while the level runs.
void LevelManger::DeclareFields(Engine::Fields<LevelManger>& f) {
  f.Add("buildTrack", &LevelManger::buildTrack);
  f.Add("_sectionBuilder", &LevelManger::_sectionBuilder);
  f.Add("player", &LevelManger::player);
  f.Add("_aiManager", &LevelManger::_aiManager);
  f.Add("_randomNameGenerator", &LevelManger::_randomNameGenerator);
  f.Add("crownTemplate", &LevelManger::crownTemplate);
  f.Add("terrain", &LevelManger::terrain);
  f.Add("startPoint", &LevelManger::startPoint);
  f.Add("endPoint", &LevelManger::endPoint);
  f.Add("startView", &LevelManger::startView);
  f.Add("playView", &LevelManger::playView);
  f.Add("failedView", &LevelManger::failedView);
  f.Add("completedView", &LevelManger::completedView);
  f.Add("updateViews", &LevelManger::updateViews);
  f.Add("stateMachine", &LevelManger::stateMachine);
  f.Add("menuState", &LevelManger::menuState);
  f.Add("failedState", &LevelManger::failedState);
  f.Add("playerCrownSound", &LevelManger::playerCrownSound);
  f.Add("progressElement", &LevelManger::progressElement);
  f.Add("rankText", &LevelManger::rankText);
  f.Add("progressBar", &LevelManger::progressBar);
  f.Add("levelNumberText", &LevelManger::levelNumberText);
  f.Add("enableOnStartView", &LevelManger::enableOnStartView);
  f.Add("disableOnStartView", &LevelManger::disableOnStartView);
  f.Add("enableOnPlay", &LevelManger::enableOnPlay);
  f.Add("disableOnPlay", &LevelManger::disableOnPlay);
  f.Add("enableOnWin", &LevelManger::enableOnWin);
  f.Add("disableOnWin", &LevelManger::disableOnWin);
  f.Add("disableOnFail", &LevelManger::disableOnFail);
  f.Add("winNextButton", &LevelManger::winNextButton);
  f.Add("failNextButton", &LevelManger::failNextButton);
  f.Add("failViewRankingText", &LevelManger::failViewRankingText);
  f.Add("failViewCrashedText", &LevelManger::failViewCrashedText);
}

// Looks the data up through the game on each call, so it follows whatever level data the game
// holds now. Null when there is no game or no level data; callers test for that.
LevelData* LevelManger::Data() const {
  GameData* game = GameData::instance.Get();
  return game && game->levelData ? game->levelData.get() : nullptr;
}

void LevelManger::OnBeforeFirstFrame() {
  SingletonMb<LevelManger>::OnBeforeFirstFrame();
  // Stays disabled until the start routine finishes, so the frame callbacks do not work on
  // standings that are still being filled.
  SetEnabled(false);
  Engine::Application::SetTargetFrameRate(60);
  if (GameData* game = GameData::instance.Get()) {
    // Made before the routine starts, because the routine reads it through Data(). The manager's
    // own shared pointer keeps this object reachable for unsubscribing after the game has moved on
    // to another.
    game->levelData = std::make_shared<LevelData>();
    _levelData = game->levelData;
  }
  // Kept inactive until the track exists and the start routine has set the racer on the ground.
  if (player) player->GetSceneObject()->SetActive(false);
  // A terrain found in the scene replaces the wired one; with none found, the wired reference
  // stays.
  if (Engine::Terrain* found = Engine::FindFirstOfType<Engine::Terrain>()) terrain = found;
  StartRoutine(LevelStartRoutine());
}

// Every step relies on the ones before it: the sections give the finish its position, the finish
// gives the base distance, and the standings must exist before the labels are filled. Each problem
// found ends the routine early, which leaves the manager disabled.
Engine::Routine LevelManger::LevelStartRoutine() {
  GameData* game = GameData::instance.Get();
  LevelData* data = Data();
  if (!game || !data) co_return;

  if (const std::string problem = TerrainProblem(); !problem.empty()) {
    CannotBePlayed(problem);
    co_return;
  }
  const bool buildsTrack = buildTrack && _sectionBuilder;
  if (buildsTrack) {
    std::vector<Ref<Engine::SceneObjectTemplate>> sections;
    // Without a level asset the list stays empty, and SectionListProblem then rejects it.
    if (game->levelAsset) sections = game->levelAsset->sections;
    if (const std::string problem = SectionListProblem(sections); !problem.empty()) {
      CannotBePlayed(problem);
      co_return;
    }
    Engine::Log::Info("Loading sections.");
    // The build runs as a routine on the builder itself. The loop below yields one frame at a time
    // until it ends, because the checks after it read the finished sections.
    const Engine::RoutineHandle build =
        _sectionBuilder->StartRoutine(_sectionBuilder->_BuildFromConfig(sections));
    while (Engine::Runtime::Current().Routines().IsRunning(build)) co_await Engine::NextFrame();
    Engine::Log::Info("Sections loaded");
    if (const std::string problem = BuiltTrackProblem(sections.size()); !problem.empty()) {
      CannotBePlayed(problem);
      co_return;
    }
  }

  // Subscribed only once the track has passed its checks; OnDestroyed removes both handlers.
  data->onEntityCompleted.Add(this, &LevelManger::OnEntityCompleted);
  data->onEntityFailed.Add(this, &LevelManger::OnEntityFailed);

  WinTrigger* trigger = Engine::FindFirstOfType<WinTrigger>();
  if (_sectionBuilder && trigger) {
    const auto& sections = _sectionBuilder->currentSections;
    // The finish goes to the start of the last section but one: with 5 sections that is index 3.
    // Fewer than 2 would make the unsigned subtraction wrap round to a huge index.
    if (sections.size() >= 2) {
      TrackSection* finishSection = sections[sections.size() - 2].Get();
      data->goal = trigger;
      // Moving the parent, where there is one, carries the whole finish along and keeps the
      // trigger's offset inside it.
      Engine::Transform* holder = trigger->GetTransform()->GetParent();
      if (!holder) holder = trigger->GetTransform();
      if (finishSection && finishSection->start) holder->SetPosition(finishSection->start->GetPosition());
      // Read from the trigger after the move, so it includes any offset from the holder. Progress
      // and the base distance are both measured to this point.
      data->goalPosition = trigger->GetTransform()->GetPosition();
    }
  }

  if (buildsTrack) {
    if (const std::string problem = FinishProblem(trigger); !problem.empty()) {
      CannotBePlayed(problem);
      co_return;
    }
  }

  if (player) {
    Engine::Transform* racer = player->GetTransform();
    Engine::PhysicsHit hit;
    // Cast from 1000 units above the racer straight down, so it lands on the first surface below
    // that height.
    Engine::Physics::Raycast(racer->GetPosition() + Vector3{0.0f, 1000.0f, 0.0f}, Vector3::Down, hit);
    racer->SetPosition(hit.point);
    player->GetSceneObject()->SetActive(true);
  }

  data->entityLevelDatas.clear();
  _racerScratch.clear();
  // The order of this scan is the first order of the standings, and the stable sort keeps it among
  // racers with equal progress.
  Engine::Runtime::Current().FindAllOfType(Entity::StaticType(), _racerScratch);
  for (Engine::Component* entity : _racerScratch) AddEntity(static_cast<Entity*>(entity));
  // AddEntity sets this entry when it meets the player's racer. Without it there is no rank to
  // show and no one whose finish could decide the level.
  if (!data->playerEntityData) {
    CannotBePlayed("its scene has no player racer");
    co_return;
  }

  // The first registered racer's distance serves as the divisor for everyone's progress. A start
  // at z 10 and a goal at z 510 give 500.
  if (!data->entityLevelDatas.empty() && data->entityLevelDatas[0]->entity) {
    data->baseDistance =
        std::abs(data->entityLevelDatas[0]->entity->GetTransform()->GetPosition().z - data->goalPosition.z);
  }

  if (updateViews) {
    if (startView) startView->SetActive(true);
    if (playView) playView->SetActive(false);
  }
  ShowStartView(true);
  SetLevelNumberUi();
  UpdatePlayerProgressUi();
  SubscribeNextButtons(true);

  if (_aiManager) {
    // The AI manager may outlive this manager (it spawns racers later on, from the pool).
    _aiManager->addEntity = [self = Ref<LevelManger>(this)](Entity* entity) {
      if (self) self->AddEntity(entity);
    };
    _aiManager->SetStartPositionsF1();
    _aiManager->SetAiEntities();
  }

  // The crown instance comes from the pool and only its transform is kept; SetCrown later attaches
  // it to a racer and activates it.
  if (crownTemplate) {
    if (SceneObject* instance =
            Tellwick::Kit::Core::PoolManager::Instance()->Get(crownTemplate.Get(), false)) {
      crown = instance->GetTransform();
    }
  }

  // The press that starts the race is read in OnFrame, so it cannot count before this wait is
  // over. The loading screen goes away only after the manager is enabled.
  co_await Engine::WaitForSeconds(0.5f);
  SetEnabled(true);
  if (GameManager* manager = GameManager::Instance()) manager->HideLoadingScreen();
}

// The reason is a phrase without a capital or full stop, since it completes a sentence such as the
// one logged here when there is no game manager.
void LevelManger::CannotBePlayed(const std::string& reason) {
  if (GameManager* manager = GameManager::Instance())
    manager->LevelCannotBePlayed(reason);
  else
    Engine::Log::Error(this, "This level cannot be played: {0}.", reason);
}

// The generator's own size check comes first. A level without a terrain passes, as there is
// nothing to measure.
std::string LevelManger::TerrainProblem() const {
  if (const auto* generator = Engine::FindFirstOfType<TerrainMapGenerator>())
    if (std::string problem = generator->SizeProblem(); !problem.empty())
      return "its terrain generator's " + problem;
  if (!terrain) return {};
  const Vector3 size = terrain->Size();
  // Both 0 and the limit itself are accepted. The finite test is needed for NaN, which compares
  // false with both bounds and would otherwise pass.
  for (float side : {size.x, size.y, size.z})
    if (!std::isfinite(side) || side < 0.0f || side > kMaxTrackExtent)
      return "its terrain size is out of range (each side 0 to " +
             std::to_string(static_cast<int>(kMaxTrackExtent)) + ")";
  return {};
}

// Runs before the build, so a missing template is reported by its index, counted from 0, instead
// of surfacing halfway through the track.
std::string LevelManger::SectionListProblem(const std::vector<Ref<Engine::SceneObjectTemplate>>& sections) {
  if (sections.empty()) return "its level definition lists no track section (sections)";
  for (std::size_t i = 0; i < sections.size(); ++i)
    if (!sections[i] || !sections[i]->Root())
      return "its track section " + std::to_string(i) + " did not load (sections[" + std::to_string(i) + "])";
  return {};
}

// Reads the builder without a null test, so call it only when there is one; the start routine does
// so after a build. The count is compared first, because a shortfall would shift the indexes named
// in the later messages.
std::string LevelManger::BuiltTrackProblem(std::size_t expected) const {
  const auto& built = _sectionBuilder->currentSections;
  if (built.size() != expected) return "a track section template holds no track section";
  for (std::size_t i = 0; i < built.size(); ++i) {
    const TrackSection* section = built[i].Get();
    if (!section || !section->end) return "its track section " + std::to_string(i) + " has no end marker";
    const Vector3 end = section->end->GetPosition();
    // The limit applies to each axis by absolute value, so 100001 and -100001 both fail.
    for (float coordinate : {end.x, end.y, end.z})
      if (!std::isfinite(coordinate) || std::fabs(coordinate) > kMaxTrackExtent)
        return "its track section " + std::to_string(i) + " ends out of range (beyond " +
               std::to_string(static_cast<int>(kMaxTrackExtent)) + " units)";
  }
  return {};
}

// Call it after the finish has been placed, since it measures the stored goal position. Only the z
// distance from the player is limited; x and y just have to be finite.
std::string LevelManger::FinishProblem(const WinTrigger* trigger) const {
  if (!trigger) return "its scene has no finish (no win trigger)";
  const LevelData* data = Data();
  const Vector3 goal = data ? data->goalPosition : Vector3::Zero;
  if (!player) return {};  // the missing racer is reported once the racers are registered
  const Vector3 start = player->GetTransform()->GetPosition();
  const float distance = std::fabs(goal.z - start.z);
  if (!std::isfinite(goal.x) || !std::isfinite(goal.y) || !std::isfinite(goal.z) ||
      distance > kMaxTrackExtent)
    return "its finish is out of a racer's reach (more than " +
           std::to_string(static_cast<int>(kMaxTrackExtent)) + " units from the start)";
  return {};
}

// Used for the racers found at the start and, through the AI manager's callback, for those spawned
// later. A new entry goes to the back and finds its place at the next sort.
void LevelManger::AddEntity(Entity* entity) {
  LevelData* data = Data();
  if (!data || !entity) return;
  // The crown moves between the racers' mounts during the race; those moves must not allocate.
  if (entity->crownMount) entity->crownMount->ReserveChildren(entity->crownMount->GetChildCount() + 1);
  auto entry = std::make_shared<EntityLevelData>(entity);
  data->entityLevelDatas.push_back(entry);
  if (entity->GetComponent<PlayerEntity>()) {
    // The same shared entry sits in the standings and here, which lets PlayerRank and the win test
    // compare pointers.
    data->playerEntityData = entry;
    entry->entityName = "You";
  } else if (_randomNameGenerator) {
    // A generator with no name to give leaves the racer with an empty one.
    entry->entityName = _randomNameGenerator->GetName().value_or(std::string());
  }
}

void LevelManger::OnFrame() {
  Behaviour::OnFrame();
  GameData* game = GameData::instance.Get();
  LevelData* data = Data();
  if (!game || !data) return;
  // levelStarted keeps a held press from starting the race twice. StartLevel sets isPlaying, so
  // this same frame already counts towards the clock below.
  if (game->playerInput.z > 0.0f && !data->levelStarted) StartLevel();
  if (data->isPlaying) data->levelTime += Engine::Time::DeltaTime();
  GetCompletionPercentages();
}

void LevelManger::OnAfterFrame() {
  Behaviour::OnAfterFrame();
  LevelData* data = Data();
  if (!data) return;
  // Sorting here uses the progress that OnFrame has just computed, and it happens before the race
  // too. The labels below read the sorted order, so they come second.
  OrderEntities();
  if (data->isPlaying) {
    UpdatePlayerProgressUi();
    UpdatePlayerRankUi();
  }
}

void LevelManger::StartLevel() {
  GameData* game = GameData::instance.Get();
  LevelData* data = Data();
  if (!game || !data) return;
  // Both flags are set before the game is told, so code reacting to the start finds the race
  // already running.
  data->levelStarted = true;
  data->isPlaying = true;
  if (updateViews) {
    if (startView) startView->SetActive(false);
    if (playView) playView->SetActive(true);
  }
  // An attempt counts from the start of the race, not from loading the level.
  if (game->saveData) CountOne(game->saveData->currentAttempt);
  game->OnLevelStarted();
  ShowPlayView(true);
  if (rankText) rankText->GetSceneObject()->SetActive(true);
  WarmRankText();
}

void LevelManger::GetCompletionPercentages() {
  LevelData* data = Data();
  if (!data) return;
  for (const auto& entry : data->entityLevelDatas) {
    Entity* entity = entry->entity.Get();
    if (!entity) continue;
    Engine::Transform* motorTransform = entity->GetTransform();
    // Where the racer has a motor, its transform gives the position instead of the racer's own.
    if (entity->cc && entity->cc->Motor) motorTransform = entity->cc->Motor->GetTransform();
    const float z = motorTransform->GetPosition().z;
    // With the goal at z 500 and a base distance of 500, z 125 gives 1 - 375/500 = 0.25, and z -50
    // gives -0.1, so the value can fall below 0. Past the goal it is set to exactly 1, which
    // matters because the placing counts entries by comparing with 1.
    entry->progress =
        z > data->goalPosition.z ? 1.0f : 1.0f - std::abs(z - data->goalPosition.z) / data->baseDistance;
  }
}

void LevelManger::OrderEntities() {
  LevelData* data = Data();
  if (!data) return;
  auto& standings = data->entityLevelDatas;
  // Insertion sort: stable, so ties keep their order, needs no scratch memory, and the standings
  // are nearly sorted from the frame before.
  for (std::size_t i = 1; i < standings.size(); ++i) {
    // Highest progress first. The strict comparison also settles finishes: a racer reaching 1 does
    // not pass one that was already at 1, so the earlier finisher stays ahead. For example, 0.2,
    // 0.5, 0.4 becomes 0.5, 0.4, 0.2.
    for (std::size_t j = i; j > 0 && standings[j]->progress > standings[j - 1]->progress; --j)
      std::swap(standings[j], standings[j - 1]);
  }
  if (standings.empty()) return;
  Entity* first = standings[0]->entity.Get();
  // The crown moves only on a change of leader during the race; at other times the leader is just
  // recorded below.
  if (data->isPlaying && first != lastFirst.Get()) {
    // Stored before the call because SetCrown takes the leader from this member.
    lastFirst = first;
    SetCrown();
  }
  lastFirst = first;
}

void LevelManger::SetCrown() {
  Entity* leader = lastFirst.Get();
  // A leader without a mount leaves the crown where it is.
  if (!crown || !leader || !leader->crownMount) return;
  crown->SetParent(leader->crownMount.Get(), true);
  // Reset after the change of parent, so these values are relative to the new mount and the crown
  // sits exactly on it at the mount's scale.
  crown->SetLocalPosition(Vector3::Zero);
  crown->SetLocalScale(Vector3::One);
  crown->SetLocalRotation(Engine::Quaternion::Identity);
  crown->GetSceneObject()->SetActive(true);
  LevelData* data = Data();
  // The sound marks only the player taking the lead, not the other racers.
  if (data && data->playerEntity() == leader && playerCrownSound) playerCrownSound->Play();
}

std::string LevelManger::GetRankingText(int rank) { return ViewText::Ordinal(rank); }

// The place is the index plus one as of the last sort, so it can lag behind progress computed
// since then.
int LevelManger::PlayerRank() const {
  LevelData* data = Data();
  if (!data || !data->playerEntityData) return 0;
  const auto& standings = data->entityLevelDatas;
  for (std::size_t i = 0; i < standings.size(); ++i)
    if (standings[i] == data->playerEntityData) return static_cast<int>(i) + 1;
  return 0;
}

int LevelManger::LevelNumber() const {
  GameData* game = GameData::instance.Get();
  // Without a game or its save data the level counts as the first.
  return game && game->saveData ? LevelNumberOf(*game->saveData) : 1;
}

void LevelManger::UpdatePlayerProgressUi() {
  LevelData* data = Data();
  if (progressBar && data && data->playerEntityData)
    progressBar->SetProgress(data->playerEntityData->progress, false);
}

void LevelManger::WarmRankText() {
  if (!rankText) return;
  std::string sample(ViewText::kFigures);
  // Ranks 1 to 4 bring in the four English endings, st, nd, rd and th, to go with the figures.
  for (int rank = 1; rank <= 4; ++rank) sample += GetRankingText(rank);
  ViewText::Warm(*rankText, sample);
}

void LevelManger::UpdatePlayerRankUi() {
  // Rank 0 means the player has no entry and leaves the label alone. The shown rank starts at 0,
  // so the first real rank is always written.
  const int rank = PlayerRank();
  // The text is made only when the rank changes, so a steady race frame allocates nothing.
  if (!rankText || rank == 0 || rank == _shownRank) return;
  _shownRank = rank;
  rankText->SetText(GetRankingText(rank));
}

void LevelManger::SetLevelNumberUi() {
  if (!levelNumberText) return;
  std::string text;
  ViewText::Format(text, ViewText::Phrase("level_number", "{0}"), std::to_string(LevelNumber()));
  levelNumberText->SetText(text);
}

void LevelManger::SubscribeNextButtons(bool subscribe) {
  // Makes repeated calls harmless, and lets OnDestroyed unsubscribe even when setup ended before
  // the buttons were subscribed.
  if (subscribe == _nextButtonsSubscribed) return;
  _nextButtonsSubscribed = subscribe;
  using Handler =
      void (LevelManger::*)(Tellwick::Kit::Core::PointerEventTrigger*, const Engine::PointerEventData&);
  // The typed pointer selects the two-argument overload; the bare name would be ambiguous.
  const Handler handler = &LevelManger::OnNextButtonClicked;
  for (const auto& button : {winNextButton, failNextButton}) {
    if (!button) continue;
    if (subscribe)
      button->onClick.Add(this, handler);
    else
      button->onClick.Remove(this, handler);
  }
}

void LevelManger::SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
  for (const Ref<SceneObject>& object : objects)
    if (object) object->SetActive(active);
}

// False does nothing: a view's objects are hidden by the disable list of the view that follows.
// Enabling comes first, so an object in both lists ends up inactive. The play and win versions
// work alike.
void LevelManger::ShowStartView(bool value) {
  if (!value) return;
  SetAllActive(enableOnStartView, true);
  SetAllActive(disableOnStartView, false);
}

void LevelManger::ShowPlayView(bool value) {
  if (!value) return;
  SetAllActive(enableOnPlay, true);
  SetAllActive(disableOnPlay, false);
}

void LevelManger::ShowWinView(bool value) {
  if (!value) return;
  SetAllActive(enableOnWin, true);
  SetAllActive(disableOnWin, false);
}

void LevelManger::OnNextButtonClicked() {
  if (LevelData* data = Data()) data->RequestNextLevel();
}

void LevelManger::OnNextButtonClicked(Tellwick::Kit::Core::PointerEventTrigger*,
                                      const Engine::PointerEventData&) {
  OnNextButtonClicked();
}

void LevelManger::OnEntityCompleted(int /*placing*/, Entity* entity, float /*time*/) {
  LevelData* data = Data();
  if (!data) return;
  for (const auto& entry : data->entityLevelDatas) {
    if (entry->entity.Get() == entity) {
      entry->completed = true;
      break;
    }
  }
  // Sorted at once instead of waiting for OnAfterFrame, because the win test below depends on who
  // is first now.
  OrderEntities();
  if (!entity || entity != data->playerEntity()) return;
  // Only first place wins. A player who finishes behind anyone goes to the failed state, the same
  // one a failure during the race leads to.
  if (!data->entityLevelDatas.empty() && data->entityLevelDatas[0] == data->playerEntityData) {
    LevelCompleted();
  } else if (stateMachine) {
    stateMachine->SetState(failedState.Get());
  }
}

void LevelManger::OnEntityFailed(Entity* entity) {
  LevelData* data = Data();
  if (!data || !entity || entity != data->playerEntity()) return;
  // A failure after the player has finished, or after the level is already lost, changes nothing.
  if (data->playerEntityData->completed || data->isFailed) return;
  if (stateMachine) stateMachine->SetState(failedState.Get());
}

void LevelManger::LevelCompleted() {
  GameData* game = GameData::instance.Get();
  LevelData* data = Data();
  if (!game || !data) return;
  const int count = static_cast<int>(data->entityLevelDatas.size());
  for (int i = 0; i < count; ++i) {
    // Points follow the sorted standings: with 4 racers the bases are 80, 60, 40 and 20. The
    // random bonus of about 10 to 31 percent puts the winner between roughly 88 and 105.
    const float base = static_cast<float>((count - i) * 20);
    const float r = Engine::Random::Global().Range(0.1f, 0.31f);
    data->entityLevelDatas[i]->points = Tellwick::Kit::Core::Utils::RoundToInt(base + base * r, 0);
  }
  data->levelCompleted = true;
  if (updateViews) {
    if (startView) startView->SetActive(false);
    if (playView) playView->SetActive(false);
    if (failedView) failedView->SetActive(false);
    if (completedView) completedView->SetActive(true);
  }
  // Called before the counters change, so the game still sees the finished level's numbers. The
  // save is requested after them and so includes the new count and the cleared attempts.
  game->OnLevelCompleted();
  if (game->saveData) {
    CountOne(game->saveData->levelsCompleted);
    game->saveData->currentAttempt = 0;
  }
  game->RequestSave();
  ShowWinView(true);
}

void LevelManger::LevelFailed() {
  if (stateMachine) stateMachine->SetState(failedState.Get());
}

void LevelManger::OnDestroyed() {
  SubscribeNextButtons(false);
  // Uses the stored pointer rather than Data(), because the game may already hold another level's
  // data and the handlers were added to this one.
  if (_levelData) {
    _levelData->onEntityCompleted.Remove(this, &LevelManger::OnEntityCompleted);
    _levelData->onEntityFailed.Remove(this, &LevelManger::OnEntityFailed);
  }
  SingletonMb<LevelManger>::OnDestroyed();
}

}  // namespace Mossbank::Galeway
