/*
 * Plays a sound and its child sounds, holding back a play that comes too soon after the last one.
 * Play checks two times, this instance's own last play and the one the manager keeps for the same
 * guid, so instances sharing an identity limit each other. After a frame in which the audio is no
 * longer playing, the object is normally deactivated, and the next Play activates it again. Play
 * and IsPlaying initialize the instance first if needed, since that is what finds the audio source
 * and the children.
 */
#include "kit/audio/sound_instance.h"

#include "kit/audio/sound_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace Tellwick::Kit::Core::Audio {

Engine::Event<SoundInstance*> SoundInstance::onDestroyed;

void SoundInstance::DeclareFields(Engine::Fields<SoundInstance>& f) {
  f.Add("lastPlayTime", &SoundInstance::lastPlayTime)
      .Add("minFrequency", &SoundInstance::minFrequency)
      .Add("thisTransform", &SoundInstance::thisTransform)
      .Add("audioSource", &SoundInstance::audioSource)
      .Add("timeWrapper", &SoundInstance::timeWrapper)
      .Add("playOnEnable", &SoundInstance::playOnEnable)
      .Add("disableWhenNotPlaying", &SoundInstance::disableWhenNotPlaying)
      .Add("children", &SoundInstance::children);
}

void SoundInstance::Initialization() {
  thisTransform = GetTransform();
  audioSource = GetComponent<Engine::AudioSource>();
  // Looks at direct children only; deeper sounds are reached because each child gathers and plays
  // its own.
  for (Engine::Transform* child : GetTransform()->GetChildren())
    if (auto* instance = child->GetSceneObject()->GetComponent<SoundInstance>())
      children.emplace_back(instance);
}

void SoundInstance::Play() {
  if (!isInitialized()) Initialize(false);
  const float now = Engine::Time::GameTime();
  // With minFrequency 0.1 and a last play at 2.0, a call at 2.05 is dropped and one at 2.2 goes
  // on. A call at exactly 2.0 also goes on, as only a later time is held back.
  if (HeldBackBy(now, lastPlayTime)) return;
  SoundManager* manager = SoundManager::LazyInstance();
  if (HeldBackBy(now, manager->GetLastPlayTime(guid))) return;

  onBeforePlay.Raise(this);
  // OnAfterFrame may have switched the object off when its last sound ended, so it is activated
  // before the source plays.
  GetSceneObject()->SetActive(true);
  if (Engine::AudioSource* source = audioSource.Get()) source->Play();
  lastPlayTime = Engine::Time::GameTime();
  manager->AddRecord(guid, lastPlayTime);

  // By index: a child's play may not change this list, but a destroyed child must not stop the rest.
  for (std::size_t i = 0; i < children.size(); ++i)
    if (SoundInstance* child = children[i].Get()) child->Play();
}

void SoundInstance::Stop() {
  if (Engine::AudioSource* source = audioSource.Get()) source->Stop();
}

bool SoundInstance::IsPlaying() {
  if (!isInitialized()) Initialize(false);
  const Engine::AudioSource* source = audioSource.Get();
  return source != nullptr && source->IsPlaying();
}

void SoundInstance::OnEnabled() {
  InitializedBehaviour::OnEnabled();
  if (isInitialized() && playOnEnable && !IsPlaying()) Play();
}

void SoundInstance::OnAfterFrame() {
  InitializedBehaviour::OnAfterFrame();
  Engine::AudioSource* source = audioSource.Get();
  const bool playing = source != nullptr && source->IsPlaying();
  // A missing audio source counts as not playing, so such an object is switched off too.
  if (!playing && disableWhenNotPlaying) GetSceneObject()->SetActive(false);
  if (hasTimeWrapper && source != nullptr)
    if (const TimeWrapperController* wrapper = timeWrapper.Get()) source->pitch = wrapper->timeScale();
}

void SoundInstance::OnDestroyed() {
  InitializedBehaviour::OnDestroyed();
  onDestroyed.Raise(this);
}

}  // namespace Tellwick::Kit::Core::Audio
