#pragma once
// The loading view's bar: the first half follows the level scene's load, the rest the level's
// setup (its track sections built, then the level manager ready). It never moves back.

#include <memory>

#include "kit/ui/progress/simple_fill_progress_bar.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Mossbank::Galeway {

class LevelData;

class LoadingProgress final : public Engine::Behaviour {
  ENGINE_OBJECT(LoadingProgress, "Mossbank.Galeway.LoadingProgress", Engine::Behaviour)
 public:
  static constexpr float kLoadShare = 0.5f;
  static constexpr float kTrackShare = 0.4f;

  static void DeclareFields(Engine::Fields<LoadingProgress>& f) { f.Add("bar", &LoadingProgress::bar); }

  Engine::Ref<Tellwick::Kit::Ui::SimpleFillProgressBar> bar;

  // What the bar shows now, 0..1.
  float Value() const { return _value; }

  void OnEnabled() override;
  void OnFrame() override;

 private:
  float Measure() const;

  float _value = 0.0f;
  // The level data when the view was shown: until a new one appears, the level manager seen is the
  // one of the level being left.
  std::weak_ptr<LevelData> _previousLevel;
};

}  // namespace Mossbank::Galeway
