/*
 * Turns play time into bone transforms. Advance steps the current layer and, during a cross-fade,
 * the previous one; ApplyPose then samples them into flat pose arrays, blends these and writes the
 * transforms. Rebind resolves bone names to the indices Sample works with, so the bindings must
 * fit the states before anything is sampled. A generation counter tells a running step that an
 * event has changed what plays.
 */
#include "platform/animation/animation_player.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_operations.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"

namespace Engine {

namespace {

// Fills the values in BoneChannel order, so a channel number is also an offset into the rest pose.
// Rotation is kept as Euler degrees because curves drive its axes separately.
void ReadRest(const Transform& t, float* rest) {
  const Vector3 p = t.GetLocalPosition();
  const Vector3 r = t.GetLocalRotation().EulerAngles();
  const Vector3 s = t.GetLocalScale();
  const float values[kBoneChannelCount] = {p.x, p.y, p.z, r.x, r.y, r.z, s.x, s.y, s.z};
  std::copy(values, values + kBoneChannelCount, rest);
}

}  // namespace

void AnimationPlayer::OnEnabled() {
  Behaviour::OnEnabled();
  // A state that is already current, as after a disable and enable, goes on from its time instead
  // of starting over.
  if (!defaultState.empty() && _current.state < 0) Play(defaultState);
}

void AnimationPlayer::OnFrame() {
  Behaviour::OnFrame();
  Advance(Time::DeltaTime());
}

int AnimationPlayer::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Lists each bone once and each curve whose bone is found as a binding, grouped by state. State s
// owns the bindings from _stateBindings[s] up to _stateBindings[s + 1]: two states with 3 and 2
// bound curves give the offsets 0, 3, 5. A state without a clip gets an empty range. Clips must
// have been validated, since their channels are read here.
void AnimationPlayer::Rebind() {
  _bound = true;
  _heldPosed = false;
  _bones.clear();
  _bindings.clear();
  _stateBindings.assign(1, 0);
  Transform* root = GetTransform();
  for (const AnimationState& state : states) {
    const AnimationClip* clip = state.clip.Get();
    const int curveCount = clip ? static_cast<int>(clip->curves.size()) : 0;
    for (int c = 0; c < curveCount; ++c) {
      const std::string& name = clip->curves[static_cast<std::size_t>(c)].bone;
      // A curve may name the player's own object too. A name that is not found drops that curve
      // alone.
      Transform* bone = root->GetSceneObject()->GetName() == name ? root : root->FindDeep(name);
      if (!bone) continue;
      int index = -1;
      for (std::size_t b = 0; b < _bones.size(); ++b)
        if (_bones[b].transform == bone) index = static_cast<int>(b);
      if (index < 0) {
        index = static_cast<int>(_bones.size());
        _bones.push_back({bone, {}});
        // The rest pose is whatever the bones hold now, so a Rebind in mid-animation turns the
        // animated pose into the rest pose.
        ReadRest(*bone, _bones.back().rest);
      }
      _bindings.push_back({index, static_cast<int>(clip->Channel(c)), c});
    }
    _stateBindings.push_back(static_cast<int>(_bindings.size()));
  }
  const std::size_t poseSize = _bones.size() * kBoneChannelCount;
  _poseCurrent.assign(poseSize, 0.0f);
  _posePrevious.assign(poseSize, 0.0f);
  _touched.assign(_bones.size(), 0);
}

void AnimationPlayer::EnsureBound() {
  // The offsets number one more than the states, so a size mismatch reveals added or removed
  // states. Swapping a clip leaves the size alone and needs an explicit Rebind.
  if (!_bound || _stateBindings.size() != states.size() + 1) Rebind();
}

void AnimationPlayer::Start(int state) {
  // The pending flag lets events at time 0 fire in the first step.
  _current = Layer{state, 0.0f, true};
  _heldPosed = false;
  ++_generation;
}

bool AnimationPlayer::Play(std::string_view state) {
  const int index = FindState(state);
  if (index < 0) return false;
  EnsureBound();
  Start(index);
  _previous = Layer{};
  _weight = 1.0f;
  return true;
}

bool AnimationPlayer::CrossFade(std::string_view state, float duration) {
  const int index = FindState(state);
  if (index < 0) return false;
  // The negated test sends a NaN duration to Play as well. With no current state there is nothing
  // to fade from.
  if (!(duration > 0.0f) || _current.state < 0) return Play(state);
  if (index == _current.state) return true;
  EnsureBound();
  // There are just two layers, so a fade begun during another drops the oldest state and starts
  // from the one that was fading in.
  _previous = _current;
  Start(index);
  _weight = 0.0f;
  _fadeSpeed = 1.0f / duration;
  return true;
}

void AnimationPlayer::StopAll() {
  _current = Layer{};
  _previous = Layer{};
  _weight = 1.0f;
  ++_generation;
}

bool AnimationPlayer::IsPlaying(std::string_view state) const {
  if (_current.state < 0 || states[static_cast<std::size_t>(_current.state)].name != state) return false;
  const AnimationClip* clip = states[static_cast<std::size_t>(_current.state)].clip.Get();
  return clip && (clip->loop || _current.time < clip->length);
}

bool AnimationPlayer::IsPlaying(const AnimationClip* clip) const {
  if (_current.state < 0 || !clip) return false;
  const AnimationState& state = states[static_cast<std::size_t>(_current.state)];
  return state.clip.Get() == clip && IsPlaying(state.name);
}

std::string_view AnimationPlayer::CurrentState() const {
  return _current.state < 0 ? std::string_view() : states[static_cast<std::size_t>(_current.state)].name;
}

float AnimationPlayer::CurrentTime() const {
  if (_current.state < 0) return 0.0f;
  const AnimationClip* clip = states[static_cast<std::size_t>(_current.state)].clip.Get();
  return clip ? clip->ClipTime(_current.time) : 0.0f;
}

bool AnimationPlayer::SetStateSpeed(std::string_view state, float speed) {
  const int index = FindState(state);
  if (index < 0) return false;
  states[static_cast<std::size_t>(index)].speed = speed;
  return true;
}

float AnimationPlayer::StateSpeed(std::string_view state) const {
  const int index = FindState(state);
  return index < 0 ? 0.0f : states[static_cast<std::size_t>(index)].speed;
}

AnimationClip* AnimationPlayer::StateClip(std::string_view state) const {
  const int index = FindState(state);
  return index < 0 ? nullptr : states[static_cast<std::size_t>(index)].clip.Get();
}

float AnimationPlayer::Speed(int state) const {
  const float speed = states[static_cast<std::size_t>(state)].speed;
  // Zero, negative, infinite and NaN speeds all become 0, so play time does not run backwards.
  return std::isfinite(speed) && speed > 0.0f ? speed : 0.0f;
}

void AnimationPlayer::StepLayer(Layer& layer, float deltaTime, bool fireEvents) {
  const AnimationClip* clip = states[static_cast<std::size_t>(layer.state)].clip.Get();
  if (!clip || !(clip->length > 0.0f)) return;
  const float length = clip->length;
  const float from = layer.time;
  float to = from + deltaTime * Speed(layer.state);
  if (!clip->loop) to = std::min(to, length);
  const bool inclusiveStart = layer.startPending;
  layer.startPending = false;

  if (fireEvents && !clip->events.empty() && GetSceneObject()) {
    // Taken before any event runs. The layer is _current itself, so after an event starts another
    // state, storing the time below would overwrite that state's start.
    const unsigned generation = _generation;
    const int firstPass = static_cast<int>(std::floor(from / length));
    // A finished clip that does not loop has from equal to length, so firstPass is 1, no passes
    // remain, and events at its end do not fire again.
    const int lastPass = clip->loop ? static_cast<int>(std::floor(to / length)) : 0;
    const int passes = std::min(lastPass - firstPass + 1, kMaxPassesPerStep);
    for (int p = 0; p < passes; ++p) {
      const float base = static_cast<float>(firstPass + p) * length;
      for (const AnimationEvent& e : clip->events) {
        const float t = base + e.time;
        if (t > to || t < from || (t == from && !inclusiveStart)) continue;
        AnimationOperations::Invoke(*GetSceneObject(), e.operation);
        // The operation played, stopped or cross-faded: this layer is not the one running any more.
        if (generation != _generation) return;
      }
    }
  }
  // Wrapped only after the events, which need the unwrapped end: with length 1, a time of 2.5 is
  // stored as 0.5.
  if (clip->loop && to >= length) to -= std::floor(to / length) * length;
  layer.time = to;
}

// Overwrites only the channels that have curves; the others keep the rest values ApplyPose has put
// in the pose.
void AnimationPlayer::Sample(const Layer& layer, std::vector<float>& pose) {
  const AnimationClip* clip = states[static_cast<std::size_t>(layer.state)].clip.Get();
  const int first = _stateBindings[static_cast<std::size_t>(layer.state)];
  const int last = _stateBindings[static_cast<std::size_t>(layer.state) + 1];
  if (!clip) return;
  const float time = clip->ClipTime(layer.time);
  for (int i = first; i < last; ++i) {
    const Binding& b = _bindings[static_cast<std::size_t>(i)];
    // Bone 2 with channel 4 lands at 2 * 9 + 4 = 22.
    pose[static_cast<std::size_t>(b.bone * kBoneChannelCount + b.channel)] =
        clip->curves[static_cast<std::size_t>(b.curve)].curve.Evaluate(time);
    _touched[static_cast<std::size_t>(b.bone)] = 1;
  }
}

void AnimationPlayer::ApplyPose() {
  std::fill(_touched.begin(), _touched.end(), 0);
  for (std::size_t b = 0; b < _bones.size(); ++b) {
    // Both poses start from rest, so a bone driven by just one of two fading states blends from or
    // to its rest values.
    std::copy(_bones[b].rest, _bones[b].rest + kBoneChannelCount, &_poseCurrent[b * kBoneChannelCount]);
    std::copy(_bones[b].rest, _bones[b].rest + kBoneChannelCount, &_posePrevious[b * kBoneChannelCount]);
  }
  Sample(_current, _poseCurrent);
  const bool fading = _previous.state >= 0;
  if (fading) Sample(_previous, _posePrevious);
  for (std::size_t b = 0; b < _bones.size(); ++b) {
    // A bone that no sampled curve drives is not written and keeps its present transform.
    if (!_touched[b]) continue;
    const float* c = &_poseCurrent[b * kBoneChannelCount];
    Vector3 position{c[0], c[1], c[2]};
    Quaternion rotation = Quaternion::Euler(c[3], c[4], c[5]);
    Vector3 scale{c[6], c[7], c[8]};
    if (fading) {
      const float* p = &_posePrevious[b * kBoneChannelCount];
      position = Vector3::Lerp({p[0], p[1], p[2]}, position, _weight);
      // Blended as quaternions: mixing the Euler angles 350 and 10 directly would pass through 180
      // degrees.
      rotation = Quaternion::Slerp(Quaternion::Euler(p[3], p[4], p[5]), rotation, _weight);
      scale = Vector3::Lerp({p[6], p[7], p[8]}, scale, _weight);
    }
    Transform* t = _bones[b].transform;
    t->SetLocalPositionAndRotation(position, rotation);
    t->SetLocalScale(scale);
  }
}

void AnimationPlayer::Advance(float deltaTime) {
  if (_current.state < 0) return;
  EnsureBound();
  // A negative, NaN or infinite step passes no time, but the rest of the update still runs.
  if (!(deltaTime >= 0.0f) || !std::isfinite(deltaTime)) deltaTime = 0.0f;
  const unsigned generation = _generation;
  StepLayer(_current, deltaTime, true);
  // An event changed what plays: the new state starts from its own beginning next frame.
  if (generation != _generation || _current.state < 0) {
    // Time does not move on, but posing now lets a state started by Play show its first pose in
    // this frame.
    if (_current.state >= 0) ApplyPose();
    return;
  }
  if (_previous.state >= 0) {
    // The outgoing state keeps moving while it fades, without firing events.
    StepLayer(_previous, deltaTime, false);
    // A fade of 0.25 seconds has speed 4, so a frame of 0.05 seconds adds 0.2 to the weight.
    _weight += deltaTime * _fadeSpeed;
    if (_weight >= 1.0f) {
      _weight = 1.0f;
      _previous = Layer{};
    }
  }
  // A clip that has run out holds its last pose: posing it again each frame would change nothing.
  const AnimationClip* clip = states[static_cast<std::size_t>(_current.state)].clip.Get();
  const bool held = _previous.state < 0 && clip && !clip->loop && _current.time >= clip->length;
  if (held && _heldPosed) return;
  // Stored before posing, so the frame in which the clip runs out still writes the last pose.
  // Start and Rebind clear the flag to force a new one.
  _heldPosed = held;
  ApplyPose();
}

}  // namespace Engine
