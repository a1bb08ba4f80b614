#pragma once
// Watches the game for ended levels: on every win, loss or level that cannot be played it adds the
// level's record to the run's report and its line to the run summary, and tells the session a level
// ended (which quits the run once the --levels limit is met).

#include <string>

#include "app/play/race_report.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Mossbank::Galeway {
class GameData;
}  // namespace Mossbank::Galeway

namespace GalewayApp {

class RaceReporter final : public Engine::Behaviour {
  ENGINE_OBJECT(RaceReporter, "GalewayApp.RaceReporter", Engine::Behaviour)
 public:
  // The hub is made by the bootstrap scene, after this object: it is looked for each frame until
  // found, and again should it ever be replaced.
  void OnFrame() override;

  void OnLevelCompleted();
  void OnLevelFailed();
  // A level that could not be played is recorded with no standings.
  void OnLevelUnplayable(const std::string& reason);

 private:
  void Report(LevelOutcome outcome);

  Engine::Ref<Mossbank::Galeway::GameData> _subscribed;
};

}  // namespace GalewayApp
