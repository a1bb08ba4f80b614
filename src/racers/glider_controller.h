#pragma once
// Opens and closes the racer's glider model when the racer's GliderOpen flag changes, at most one
// switch a frame; closed at start.

#include <string>

#include "kit/audio/sound_instance.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_player.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"
#include "racers/entity.h"

namespace Mossbank::Galeway {

class GliderController final : public Engine::Behaviour {
  ENGINE_OBJECT(GliderController, "Mossbank.Galeway.GliderController", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<GliderController>& f) {
    f.Add("entity", &GliderController::entity)
        .Add("animationPlayer", &GliderController::animationPlayer)
        .Add("_animationOpen", &GliderController::_animationOpen)
        .Add("_animationClosed", &GliderController::_animationClosed)
        .Add("_openSound", &GliderController::_openSound);
  }

  Engine::Event<> onOpen;
  Engine::Event<> onClose;
  Engine::Ref<Entity> entity;
  Engine::Ref<Engine::AnimationPlayer> animationPlayer;
  Engine::Ref<Engine::AnimationClip> _animationOpen;
  Engine::Ref<Engine::AnimationClip> _animationClosed;
  Engine::Ref<Tellwick::Kit::Core::Audio::SoundInstance> _openSound;
  // The player's state started by the last Open or Close; empty when its clip has no state.
  std::string animationState;

  void Open();
  void Close();
  // The clip of animationState.
  const Engine::AnimationClip* StateClip() const;

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

 private:
  void PlayClip(const Engine::AnimationClip* clip);
};

}  // namespace Mossbank::Galeway
