// Puts the run's helpers into the game before the bootstrap scene loads: the report keeper always,
// the race watcher when there is a report to write, the bot when the run is played by it. All live in
// the scene that survives scene loads.

#include "app/play/autoplay_bot.h"
#include "app/play/race_reporter.h"
#include "app/play/race_tracer.h"
#include "platform/app/game_session.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

ENGINE_REGISTER_TYPE(GalewayApp::AutoplayBot)
ENGINE_REGISTER_TYPE(GalewayApp::RaceReporter)
ENGINE_REGISTER_TYPE(GalewayApp::RaceTracer)

namespace {

[[maybe_unused]] const bool kPlayHooks = [] {
  Engine::GameSession::AddStartupHook([] {
    Engine::Scene* persistent = Engine::Runtime::Current().PersistentScene();
    Engine::SceneObject* helpers = Engine::SceneObject::Create("Session", persistent);
    if (!Engine::GameSession::Options().reportPath.empty()) helpers->AddComponent<GalewayApp::RaceTracer>();
    helpers->AddComponent<GalewayApp::RaceReporter>();
    if (Engine::GameSession::Options().autoplay) helpers->AddComponent<GalewayApp::AutoplayBot>();
  });
  return true;
}();

}  // namespace
