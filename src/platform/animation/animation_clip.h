#pragma once
// A clip: keyframed curves on named bones and events at clip times, as a data asset:
//   { "type": "Engine.AnimationClip", "fields": { "length": 0.8, "loop": true,
//     "curves": [ { "bone": "LegL", "property": "rotation.x", "curve": [[0, -30], [0.4, 30]] } ],
//     "events": [ { "time": 0.2, "operation": "Footstep" } ] } }
// Properties are position.x/y/z, rotation.x/y/z (Euler degrees) and scale.x/y/z of the bone's local
// transform; a channel no curve names keeps the bone's rest value.

#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/core/fields.h"
#include "platform/math/keyframed_curve.h"

namespace Engine {

enum class BoneChannel {
  PositionX,
  PositionY,
  PositionZ,
  RotationX,
  RotationY,
  RotationZ,
  ScaleX,
  ScaleY,
  ScaleZ
};
constexpr int kBoneChannelCount = 9;

struct BoneCurve {
  std::string bone;
  std::string property;
  KeyframedCurve curve;
  static void DeclareFields(Fields<BoneCurve>& f) {
    f.Add("bone", &BoneCurve::bone).Add("property", &BoneCurve::property).Add("curve", &BoneCurve::curve);
  }
};

struct AnimationEvent {
  float time = 0.0f;
  std::string operation;
  static void DeclareFields(Fields<AnimationEvent>& f) {
    f.Add("time", &AnimationEvent::time).Add("operation", &AnimationEvent::operation);
  }
};

class AnimationClip final : public Asset {
  ENGINE_OBJECT(AnimationClip, "Engine.AnimationClip", Asset)
 public:
  static void DeclareFields(Fields<AnimationClip>& f) {
    f.Add("length", &AnimationClip::length)
        .Add("loop", &AnimationClip::loop)
        .Add("curves", &AnimationClip::curves)
        .Add("events", &AnimationClip::events);
  }

  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<BoneCurve> curves;
  std::vector<AnimationEvent> events;

  // Checks the curves' properties, the length and the event times; a bad one fails the load with its
  // name. Clips made in code call it before use.
  void OnLoaded() override;
  bool Validate(std::string& error);

  // The channel of curve index, valid after Validate.
  BoneChannel Channel(int index) const { return _channels[static_cast<std::size_t>(index)]; }
  // Clip time for a play time: wrapped into [0, length) when looping, held in [0, length] otherwise.
  float ClipTime(float playTime) const;

  static bool ParseChannel(std::string_view property, BoneChannel& out);

 private:
  std::vector<BoneChannel> _channels;
};

}  // namespace Engine
