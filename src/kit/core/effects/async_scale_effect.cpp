/*
 * Runs play and undo as routines over one shared effect time t, applying each curve's value at t
 * to its target's scale. Both directions first stop whatever is running, and as t outlives the
 * routines, Undo picks up from wherever Play left off.
 */
#include "kit/core/effects/async_scale_effect.h"

#include <algorithm>
#include <cmath>

#include "kit/core/utils/utils.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/math/vector3.h"

namespace Tellwick::Kit::Core {

void AsyncScaleEffect::OnEnabled() {
  AsyncEffect::OnEnabled();
  if (playOnEnable) PlayEffect();
}

void AsyncScaleEffect::PlayEffect() {
  StopRunning();
  AsyncEffect::PlayEffect();
}

void AsyncScaleEffect::UndoEffect() {
  StopRunning();
  AsyncEffect::UndoEffect();
}

void AsyncScaleEffect::StopRunning() {
  StopRoutine(_play);
  StopRoutine(_undo);
  _play = {};
  _undo = {};
}

float AsyncScaleEffect::Length() const {
  // Starting at 0 keeps the length from going negative, as the clamps in UndoRoutine need.
  float length = 0.0f;
  for (const ScaleSetting& setting : scaleSettings)
    length = std::max(length, Utils::GetMaxTime(setting.curve));
  return length;
}

void AsyncScaleEffect::Apply() const {
  for (const ScaleSetting& setting : scaleSettings) {
    Engine::Transform* target = setting.target.Get();
    if (!target) continue;
    const float at = std::min(t, Utils::GetMaxTime(setting.curve));
    target->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f) * setting.curve(at));
  }
}

Engine::Routine AsyncScaleEffect::PlayRoutine() {
  if (scaleSettings.empty()) {
    t = 0.0f;
    co_return;
  }
  const float length = Length();
  Engine::Log::Info("Effect MaxT {0}", length);
  // A zero length cannot wrap: fmod by zero gives NaN, and the loop would never end.
  const bool wraps = loop && length > 0.0f;
  // A finished effect plays again from its start; one stopped part way goes on from there.
  t = t >= length ? 0.0f : std::max(t, 0.0f);
  Apply();
  while (wraps || t < length) {
    co_await Engine::NextFrame();
    t += Engine::Time::DeltaTime();
    // With length 2, t at 1.9 and a delta of 0.25, a loop goes on at 0.15 and a single play stops
    // at 2.
    t = wraps ? std::fmod(t, length) : std::min(t, length);
    Apply();
  }
}

Engine::Routine AsyncScaleEffect::UndoRoutine() {
  if (scaleSettings.empty()) co_return;
  const float length = Length();
  t = std::clamp(t, 0.0f, length);
  // The body runs once even when t is already 0, so the targets are still set to their start
  // scale.
  do {
    co_await Engine::NextFrame();
    t = std::clamp(t - Engine::Time::DeltaTime(), 0.0f, length);
    Engine::Log::Info("Effect t: {0}", t);
    Apply();
  } while (t > 0.0f);
}

}  // namespace Tellwick::Kit::Core
