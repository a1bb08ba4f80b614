#pragma once
// A racer with its presentation parts: an animation player with idle, run and fly states on its
// root (clips made in code, one bone each), and particle effects and a boost sound as the templates
// author them. The behaviours' frame steps are called directly, so each case sets the motion state
// it wants after the motor has settled.

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_player.h"
#include "platform/particles/particle_system.h"
#include "ragdoll_racer_fixture.h"

namespace Mossbank::Galeway::Testing {

class PresentationFixture : public RagdollRacerFixture {
 protected:
  Engine::AnimationClip* MakeClip(const char* bone, float length, bool loop,
                                  std::vector<Engine::AnimationEvent> events = {}) {
    auto clip = std::make_unique<Engine::AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    Engine::KeyframedCurve swing = Engine::KeyframedCurve::Linear(0.0f, 0.0f, length, 40.0f);
    clip->curves = {{bone, "rotation.x", swing}};
    clip->events = std::move(events);
    std::string error;
    EXPECT_TRUE(clip->Validate(error)) << error;
    clips.push_back(std::move(clip));
    return clips.back().get();
  }

  // The player on the racer's root, with one state per clip.
  Engine::AnimationPlayer* AddPlayer(
      Engine::SceneObject* root, const std::vector<std::pair<const char*, Engine::AnimationClip*>>& states) {
    auto* player = root->AddComponent<Engine::AnimationPlayer>();
    for (const auto& [name, clip] : states) player->states.push_back({name, clip, 1.0f});
    return player;
  }

  static Engine::ParticleSystem* Effect(const char* name, Engine::Transform* parent) {
    auto* effect = Engine::SceneObject::Create(name, parent)->AddComponent<Engine::ParticleSystem>();
    effect->looping = true;
    return effect;
  }

  // A sound instance under parent playing the one-second clip, idle until played.
  static Tellwick::Kit::Core::Audio::SoundInstance* Sound(const char* name, Engine::Transform* parent) {
    auto* object = Engine::SceneObject::Create(name, parent);
    object->AddComponent<Engine::AudioSource>()->clip = LoopClip();
    auto* sound = object->AddComponent<Tellwick::Kit::Core::Audio::SoundInstance>();
    object->SetActive(false);
    return sound;
  }

  // A racer high above the ground after one step: falling, not on stable ground.
  RagdollRacer AirborneRacer() {
    RagdollRacer racer = MakeRagdollRacer({0.0f, 30.0f, 0.0f});
    Step();
    EXPECT_FALSE(racer.motor->GroundingStatus().isStableOnGround);
    return racer;
  }

  // A racer standing on the flat ground, settled.
  RagdollRacer StandingRacer() {
    RagdollRacer racer = MakeRagdollRacer({0.0f, 0.02f, 0.0f});
    Step(3);
    EXPECT_TRUE(racer.motor->GroundingStatus().isStableOnGround);
    return racer;
  }

  std::vector<std::unique_ptr<Engine::AnimationClip>> clips;
};

}  // namespace Mossbank::Galeway::Testing
