/*
 * Checks a clip's data when it loads and maps play time to clip time. Validate turns each property
 * text into a channel once, so sampling works by index without comparing strings. ClipTime divides
 * by the length and relies on Validate having required a positive one.
 */
#include "platform/animation/animation_clip.h"

#include <cmath>
#include <string_view>

namespace Engine {

bool AnimationClip::ParseChannel(std::string_view property, BoneChannel& out) {
  // The order must match BoneChannel, because the index found becomes the enum value: "rotation.y"
  // is at 4, which is RotationY.
  static constexpr std::string_view kNames[kBoneChannelCount] = {"position.x", "position.y", "position.z",
                                                                 "rotation.x", "rotation.y", "rotation.z",
                                                                 "scale.x",    "scale.y",    "scale.z"};
  for (int i = 0; i < kBoneChannelCount; ++i)
    if (property == kNames[i]) {
      out = static_cast<BoneChannel>(i);
      return true;
    }
  return false;
}

bool AnimationClip::Validate(std::string& error) {
  // The negated comparison rejects NaN as well as zero and negative lengths.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    error = "the clip's length must be a positive number of seconds";
    return false;
  }
  _channels.clear();
  _channels.reserve(curves.size());
  for (const BoneCurve& c : curves) {
    BoneChannel channel{};
    if (c.bone.empty()) {
      error = "a curve names no bone";
      return false;
    }
    if (!ParseChannel(c.property, channel)) {
      error = "curve on bone '" + c.bone + "' has the unknown property '" + c.property +
              "' (expected position, rotation or scale with .x, .y or .z)";
      return false;
    }
    // Channels stay parallel to curves; a bad curve returns early and leaves this list short.
    _channels.push_back(channel);
  }
  for (const AnimationEvent& e : events) {
    if (!(e.time >= 0.0f && e.time <= length)) {
      error = "event '" + e.operation + "' lies outside the clip's time 0 to its length";
      return false;
    }
    if (e.operation.empty()) {
      error = "an event names no operation";
      return false;
    }
  }
  return true;
}

void AnimationClip::OnLoaded() {
  std::string error;
  if (!Validate(error)) FailLoad(error);
}

float AnimationClip::ClipTime(float playTime) const {
  if (playTime <= 0.0f) return 0.0f;
  if (!loop) return playTime < length ? playTime : length;
  // With a length of 0.8, a play time of 2.0 wraps to 0.4. An infinite or NaN time makes fmod
  // return NaN, which fails the comparison below and gives 0.
  const float wrapped = std::fmod(playTime, length);
  return wrapped < length ? wrapped : 0.0f;
}

}  // namespace Engine
