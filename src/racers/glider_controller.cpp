/*
 * Keeps the glider's clip in line with the racer's GliderOpen flag. Open and Close start a clip
 * through PlayClip, which records the name of the matching player state. OnFrame turns that name
 * back into a clip and switches only when the clip disagrees with the flag.
 */
#include "racers/glider_controller.h"

#include "platform/log/log.h"

namespace Mossbank::Galeway {

void GliderController::PlayClip(const Engine::AnimationClip* clip) {
  // Cleared first, so a missing player, clip or state leaves the name empty; StateClip then gives
  // null and OnFrame switches nothing.
  animationState.clear();
  Engine::AnimationPlayer* player = animationPlayer.Get();
  if (player == nullptr || clip == nullptr) return;
  for (const Engine::AnimationState& state : player->states)
    if (state.clip.Get() == clip) {
      animationState = state.name;
      player->Play(animationState);
      return;
    }
}

const Engine::AnimationClip* GliderController::StateClip() const {
  const Engine::AnimationPlayer* player = animationPlayer.Get();
  return player && !animationState.empty() ? player->StateClip(animationState) : nullptr;
}

void GliderController::Close() {
  Engine::Log::Info("Glider Close");
  PlayClip(_animationClosed.Get());
  onClose.Raise();
}

void GliderController::Open() {
  Engine::Log::Info("Glider Open");
  PlayClip(_animationOpen.Get());
  onOpen.Raise();
  if (Tellwick::Kit::Core::Audio::SoundInstance* sound = _openSound.Get()) sound->Play();
}

void GliderController::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  // OnFrame switches only from a known clip, so this gives it one to start from. It also raises
  // onClose once at the start.
  Close();
}

void GliderController::OnFrame() {
  Behaviour::OnFrame();
  const Entity* racer = entity.Get();
  if (racer == nullptr) return;
  const Engine::AnimationClip* clip = StateClip();
  if (racer->GliderOpen && clip != nullptr && clip == _animationClosed.Get())
    Open();
  else if (!racer->GliderOpen && clip != nullptr && clip == _animationOpen.Get())
    Close();
}

}  // namespace Mossbank::Galeway
