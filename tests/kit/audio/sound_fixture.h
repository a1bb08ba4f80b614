#pragma once
// A runtime whose game clock the test sets, and sound instances whose plays are counted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/audio/sound_instance.h"
#include "kit/audio/sound_manager.h"
#include "kit/text/guid.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"

namespace Tellwick::Kit::Core::Audio {

class SoundFixture : public ::testing::Test {
 protected:
  void SetTime(double seconds) { runtime.Time().time = seconds; }
  void Frame(float seconds) { runtime.RunFrame(seconds); }

  static Core::Guid RandomGuid() { return Core::Guid::NewGuid(); }

  // A sound on a new object with its own audio source.
  SoundInstance* Instance(const std::string& name, const Core::Guid& guid, float minFrequency,
                          Engine::Transform* parent = nullptr) {
    return Attach(Engine::SceneObject::Create(name, parent), guid, minFrequency);
  }
  SoundInstance* Attach(Engine::SceneObject* object, const Core::Guid& guid, float minFrequency) {
    object->AddComponent<Engine::AudioSource>();
    auto* sound = object->AddComponent<SoundInstance>();
    sound->guid = guid;
    sound->minFrequency = minFrequency;
    Count(sound);
    return sound;
  }
  void Count(SoundInstance* sound) {
    sound->onBeforePlay.Add(sound, [this](SoundInstance* played) { ++_plays[played]; });
  }
  int Plays(SoundInstance* sound) const {
    auto found = _plays.find(sound);
    return found == _plays.end() ? 0 : found->second;
  }
  // Whether this call played.
  bool PlayCounted(SoundInstance* sound) {
    const int before = Plays(sound);
    sound->Play();
    return Plays(sound) > before;
  }

  // A silent mono clip; the silent backend plays it for its length at the source's pitch.
  Engine::AudioClip* Clip(float seconds) {
    auto clip = std::make_unique<Engine::AudioClip>();
    clip->channels = 1;
    clip->frequency = 1000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000.0f), 0);
    clips.push_back(std::move(clip));
    return clips.back().get();
  }

  // Before the runtime, so the clips outlive every source that names them.
  std::vector<std::unique_ptr<Engine::AudioClip>> clips;
  Engine::Runtime runtime;
  Engine::CaptureLogSink log;

 private:
  std::unordered_map<SoundInstance*, int> _plays;
};

}  // namespace Tellwick::Kit::Core::Audio
