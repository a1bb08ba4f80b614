#pragma once
// Plays clips on the bones below its object: named states, each a clip at its own speed; play,
// cross-fade, stop. Poses the bones every frame, headless too, and fires the current state's events.
// The bones are found by name when first played (Rebind after changing the hierarchy or the states).

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace Engine {

class Transform;

struct AnimationState {
  std::string name;
  Ref<AnimationClip> clip;
  float speed = 1.0f;  // clip seconds per second; below 0 holds the clip still
  static void DeclareFields(Fields<AnimationState>& f) {
    f.Add("name", &AnimationState::name)
        .Add("clip", &AnimationState::clip)
        .Add("speed", &AnimationState::speed);
  }
};

class AnimationPlayer : public Behaviour {
  ENGINE_OBJECT(AnimationPlayer, "Engine.AnimationPlayer", Behaviour)
 public:
  // A big frame step fires each event at most this many passes: past that the clip has been skipped.
  static constexpr int kMaxPassesPerStep = 64;

  static void DeclareFields(Fields<AnimationPlayer>& f) {
    f.Add("states", &AnimationPlayer::states).Add("defaultState", &AnimationPlayer::defaultState);
  }

  std::vector<AnimationState> states;
  std::string defaultState;  // played when enabled, if set

  void OnEnabled() override;
  void OnFrame() override;

  // False (and nothing changes) for an unknown state. Play restarts the state at time 0.
  bool Play(std::string_view state);
  // Fades from what plays now into state over duration seconds: the new state's weight rises at the
  // fixed speed 1 / duration. A duration of 0 or less is Play. Cross-fading into the current state
  // lets it play on.
  bool CrossFade(std::string_view state, float duration);
  // Nothing plays; the bones keep their last pose.
  void StopAll();

  // True while state is the current one and its clip has not run out (a looping clip never does).
  bool IsPlaying(std::string_view state) const;
  bool IsPlaying(const AnimationClip* clip) const;
  // The current state's name, empty when stopped.
  std::string_view CurrentState() const;
  // The current state's clip time, 0 when stopped.
  float CurrentTime() const;
  // The weight of the current state in the pose: below 1 during a cross-fade.
  float CurrentWeight() const { return _current.state < 0 ? 0.0f : _weight; }
  bool SetStateSpeed(std::string_view state, float speed);
  float StateSpeed(std::string_view state) const;
  AnimationClip* StateClip(std::string_view state) const;

  // Advances the states by deltaTime and poses the bones; OnFrame calls it with the frame's time.
  void Advance(float deltaTime);
  // Finds the bones again and takes their current local pose as the rest pose.
  void Rebind();

 private:
  struct Layer {
    int state = -1;
    float time = 0.0f;          // play time, wrapped into the clip's length for looping clips
    bool startPending = false;  // events at the start time still to fire
  };
  struct Bone {
    Transform* transform = nullptr;
    float rest[kBoneChannelCount] = {};
  };
  struct Binding {
    int bone;
    int channel;
    int curve;
  };

  int FindState(std::string_view name) const;
  void Start(int state);
  void EnsureBound();
  float Speed(int state) const;
  void StepLayer(Layer& layer, float deltaTime, bool fireEvents);
  void Sample(const Layer& layer, std::vector<float>& pose);
  void ApplyPose();

  Layer _current;
  Layer _previous;
  float _weight = 1.0f;
  float _fadeSpeed = 0.0f;
  unsigned _generation = 0;  // changes with every play, so an event that plays something else ends the step
  bool _bound = false;
  bool _heldPosed = false;  // the current clip has run out and its last pose is on the bones
  std::vector<Bone> _bones;
  std::vector<Binding> _bindings;
  std::vector<int> _stateBindings;  // first binding of each state, then one past the last
  std::vector<float> _poseCurrent;
  std::vector<float> _posePrevious;
  std::vector<char> _touched;
};

}  // namespace Engine
