#pragma once
// Scales targets along keyframed curves of time and back. Play moves the effect time t forward by the
// frame delta once a frame, each target following its curve at t (held at the curve's end once t is
// past it); Undo moves t back the same way until every target is at its curve's start. The effect's
// length is the latest last key of all curves; a finished effect plays again from the start. A looping effect
// wraps t at the length and plays on until undone. Starting Play or Undo stops the one running, so the two
// never fight over the scales and Undo always wins over a looping Play.

#include <vector>

#include "kit/core/effects/async_effect.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/math/keyframed_curve.h"

namespace Tellwick::Kit::Core {

struct ScaleSetting {
  Engine::Ref<Engine::Transform> target;
  Engine::KeyframedCurve curve;  // time to uniform scale factor

  static void DeclareFields(Engine::Fields<ScaleSetting>& f) {
    f.Add("target", &ScaleSetting::target);
    f.Add("curve", &ScaleSetting::curve);
  }
};

class AsyncScaleEffect : public AsyncEffect {
  ENGINE_OBJECT(AsyncScaleEffect, "Tellwick.Kit.Core.AsyncScaleEffect", AsyncEffect)
 public:
  static void DeclareFields(Engine::Fields<AsyncScaleEffect>& f) {
    f.Add("playOnEnable", &AsyncScaleEffect::playOnEnable);
    f.Add("scaleSettings", &AsyncScaleEffect::scaleSettings);
    f.Add("loop", &AsyncScaleEffect::loop);
    f.Add("t", &AsyncScaleEffect::t);
  }

  bool playOnEnable = false;
  std::vector<ScaleSetting> scaleSettings;
  bool loop = false;
  float t = 0.0f;  // seconds into the effect

  void OnEnabled() override;
  void PlayEffect() override;
  void UndoEffect() override;

  float Length() const;

 protected:
  Engine::Routine PlayRoutine() override;
  Engine::Routine UndoRoutine() override;

 private:
  void Apply() const;
  void StopRunning();
};

}  // namespace Tellwick::Kit::Core
