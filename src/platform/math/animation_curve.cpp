/*
 * Evaluates and edits a float curve made of keyframes joined by cubic Hermite segments. The
 * constructors and SetKeys sort the keys, and AddKey and MoveKey insert in place, because Evaluate
 * finds its segment by binary search and relies on that order. Evaluate holds the end values
 * outside the key range and passes times inside it to EvaluateSegment.
 */
#include "platform/math/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Cubic Hermite on one segment; tangents are slopes, scaled here by the segment's length.
float EvaluateSegment(const Keyframe& left, const Keyframe& right, float time) {
  const float span = right.time - left.time;
  const float m0 = left.outTangent * span;
  const float m1 = right.inTangent * span;
  // An infinite tangent marks a step. Without this exit the sum below would mix infinities and
  // give an infinite or NaN value.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return left.value;
  // s runs from 0 at the left key to 1 at the right one. The h terms weight the two values and the
  // two scaled tangents; at s = 0 only h00 is 1, at s = 1 only h01 is, so the curve passes exactly
  // through its keys.
  const float s = (time - left.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * left.value + h10 * m0 + h01 * right.value + h11 * m1;
}

float Slope(const Keyframe& a, const Keyframe& b) {
  const float span = b.time - a.time;
  // Sorting keeps keys with equal times, so a zero span can occur here; it yields a flat slope
  // instead of a division by zero.
  return span != 0.0f ? (b.value - a.value) / span : 0.0f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : _keys(keys) { SortKeys(); }

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) { SortKeys(); }

void AnimationCurve::SortKeys() { std::stable_sort(_keys.begin(), _keys.end(), EarlierThan); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  _keys = std::move(keys);
  SortKeys();
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
  // Equal slopes facing the segment make the cubic a straight line. From (0, 0) to (2, 4) the
  // slope is 2, and at time 1 the terms give 0.5 + 2 - 0.5 = 2.
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope),
                        Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, value)};
  return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
  return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (!(time > _keys.front().time)) return _keys.front().value;  // also NaN
  if (time >= _keys.back().time) return _keys.back().value;
  // First key after time; the segment starts at the key before it. Both exist here, and their times
  // differ, since front.time < time < back.time.
  const auto right = std::upper_bound(_keys.begin(), _keys.end(), time,
                                      [](float t, const Keyframe& key) { return t < key.time; });
  return EvaluateSegment(*(right - 1), *right, time);
}

int AnimationCurve::AddKey(Keyframe key) {
  const auto at = std::lower_bound(_keys.begin(), _keys.end(), key, EarlierThan);
  // lower_bound stops at the first key not earlier than the new one, so a key with the same time
  // can only be here.
  if (at != _keys.end() && at->time == key.time) return -1;
  // Taken before the insert, which invalidates the iterator. With keys at 0, 1 and 3, a key at 2
  // gets index 2.
  const auto index = at - _keys.begin();
  _keys.insert(at, key);
  return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
  if (index < 0 || index >= Length()) return -1;
  // Clashes are looked for before anything is erased, so a refused move leaves the curve as it
  // was.
  for (int i = 0; i < Length(); ++i) {
    if (i != index && _keys[static_cast<std::size_t>(i)].time == key.time) return -1;
  }
  _keys.erase(_keys.begin() + index);
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  _keys.erase(_keys.begin() + index);
}

void AnimationCurve::SetLinearTangents() {
  const std::size_t count = _keys.size();
  if (count < 2) {
    for (Keyframe& key : _keys) key.inTangent = key.outTangent = 0.0f;
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    Keyframe& key = _keys[i];
    // The first key has no left neighbour and borrows the slope to its right; the count check
    // above guarantees that key i + 1 exists.
    const float in = i > 0 ? Slope(_keys[i - 1], key) : Slope(key, _keys[i + 1]);
    const float out = i + 1 < count ? Slope(key, _keys[i + 1]) : in;
    key.inTangent = in;
    key.outTangent = out;
  }
}

}  // namespace Engine
