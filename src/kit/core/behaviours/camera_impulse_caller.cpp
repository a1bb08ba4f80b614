/*
 * Fetches the impulse source at initialization and fires it on request, or on each enable when
 * playOnEnable is set.
 */
#include "kit/core/behaviours/camera_impulse_caller.h"

namespace Tellwick::Kit::Core {

void CameraImpulseCaller::Initialization() { _impulseSource = GetComponent<Engine::CameraImpulseSource>(); }

void CameraImpulseCaller::OnEnabled() {
  InitializedBehaviour::OnEnabled();
  if (playOnEnable) Play();
}

void CameraImpulseCaller::Play() {
  if (Engine::CameraImpulseSource* source = _impulseSource.Get()) source->GenerateImpulse();
}

}  // namespace Tellwick::Kit::Core
