/*
 * Registers the helper component types after the game's own, then at start-up hangs the helpers on
 * one object in the persistent scene. The session options decide which optional ones join the
 * report keeper.
 */
#include "app/play/play_registration.h"

#include "app/play/autoplay_bot.h"
#include "app/play/player_trace.h"
#include "app/play/race_reporter.h"
#include "app/play/race_tracer.h"
#include "app/session/game_session.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "race/race_registration.h"

namespace GalewayApp {

void RegisterPlayTypes() {
  Mossbank::Galeway::RegisterRaceTypes();
  Engine::TypeRegistry::Register<AutoplayBot>();
  Engine::TypeRegistry::Register<RaceReporter>();
  Engine::TypeRegistry::Register<RaceTracer>();
  Engine::TypeRegistry::Register<PlayerTrace>();
}

void AddSessionHelpers() {
  Engine::Scene* persistent = Engine::Runtime::Current().PersistentScene();
  Engine::SceneObject* helpers = Engine::SceneObject::Create("Session", persistent);
  // The report keeper looks for this component on its own object when a level ends and copies its
  // trace; without it the record's trace stays empty.
  if (!GameSession::Options().reportPath.empty()) helpers->AddComponent<RaceTracer>();
  helpers->AddComponent<RaceReporter>();
  if (GameSession::Options().autoplay) helpers->AddComponent<AutoplayBot>();
  if (!GameSession::Options().playerTracePath.empty())
    helpers->AddComponent<PlayerTrace>()->Open(GameSession::Options().playerTracePath);
}

}  // namespace GalewayApp
