#pragma once
// Shakes the camera through the impulse source on its own object, with the source's own shape and
// strength; without a source nothing shakes.

#include "kit/core/init/initialized_behaviour.h"
#include "platform/camera/camera_impulse_source.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Core {

class CameraImpulseCaller : public InitializedBehaviour {
  ENGINE_OBJECT(CameraImpulseCaller, "Tellwick.Kit.Core.CameraImpulseCaller", InitializedBehaviour)
 public:
  static void DeclareFields(Engine::Fields<CameraImpulseCaller>& f) {
    f.Add("playOnEnable", &CameraImpulseCaller::playOnEnable);
    f.Add("_impulseSource", &CameraImpulseCaller::_impulseSource);
  }

  bool playOnEnable = true;
  Engine::Ref<Engine::CameraImpulseSource> _impulseSource;

  void OnEnabled() override;
  void Play();

 protected:
  void Initialization() override;
};

}  // namespace Tellwick::Kit::Core
