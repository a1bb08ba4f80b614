#pragma once
// One reusable sound: it owns an audio source on its object and plays it under a repeat limit shared
// by every instance of the same identity, together with its child sounds. Once the audio stops the
// object goes inactive, which is what marks it free for reuse.

#include <vector>

#include "kit/core/init/initialized_behaviour.h"
#include "kit/core/time/time_wrapper_controller.h"
#include "kit/text/guid.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/events/event.h"

namespace Tellwick::Kit::Core::Audio {

class SoundInstance : public InitializedBehaviour {
  ENGINE_OBJECT(SoundInstance, "Tellwick.Kit.Core.Audio.SoundInstance", InitializedBehaviour)
 public:
  Engine::Event<SoundInstance*> onBeforePlay;
  // Raised by every instance as it is destroyed, so owners of instance lists can drop it.
  static Engine::Event<SoundInstance*> onDestroyed;

  float lastPlayTime = 0.0f;
  // Seconds that must pass between two plays; 0 never holds a play back.
  float minFrequency = 0.0f;
  Engine::Ref<Engine::Transform> thisTransform;
  Engine::Ref<Engine::AudioSource> audioSource;
  Core::Guid guid;
  bool playOnEnable = false;
  bool disableWhenNotPlaying = true;
  std::vector<Engine::Ref<SoundInstance>> children;

  static void DeclareFields(Engine::Fields<SoundInstance>& f);

  void Play();
  void Stop();
  bool IsPlaying();

  TimeWrapperController* TimeWrapper() const { return timeWrapper.Get(); }
  // Only a wrapper set here drives the pitch; an authored one is kept for whoever reads it.
  void TimeWrapper(TimeWrapperController* value) {
    timeWrapper = value;
    hasTimeWrapper = value != nullptr;
  }
  bool HasTimeWrapper() const { return hasTimeWrapper; }

  void OnEnabled() override;
  void OnAfterFrame() override;
  void OnDestroyed() override;

 protected:
  void Initialization() override;

 private:
  bool hasTimeWrapper = false;
  Engine::Ref<TimeWrapperController> timeWrapper;

  bool HeldBackBy(float now, float last) const { return now > last && now - last < minFrequency; }
};

}  // namespace Tellwick::Kit::Core::Audio
