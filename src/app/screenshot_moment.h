#pragma once
// The --screenshot-at moments: the run quits the normal way (and so takes its picture) once the
// chosen screen is on show.

#include <optional>
#include <string_view>

#include "platform/core/component.h"

namespace GalewayApp {

enum class ScreenshotMoment {
  Start,  // the start view has been shown for half a second
  Race,   // the race has run for 15 s
  Won,    // the completed view's continue button is shown
  Lost,   // the fail view's continue button is shown
};

// The moment of a flag value ("start", "race", "won", "lost"); none for another text.
std::optional<ScreenshotMoment> ScreenshotMomentNamed(std::string_view name);

class ScreenshotMomentWatch final : public Engine::Behaviour {
  ENGINE_OBJECT(ScreenshotMomentWatch, "GalewayApp.ScreenshotMomentWatch", Engine::Behaviour)
 public:
  static constexpr float kStartShown = 0.5f;
  static constexpr float kRaceTime = 15.0f;

  ScreenshotMoment moment = ScreenshotMoment::Start;

  void OnAfterFrame() override;

 private:
  bool Reached();

  float _startShown = 0.0f;
  bool _quit = false;
};

// Adds the watch to the persistent scene (a startup hook).
void WatchForScreenshotMoment(ScreenshotMoment moment);

}  // namespace GalewayApp
