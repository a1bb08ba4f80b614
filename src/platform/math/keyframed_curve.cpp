/*
 * Builds, edits and samples a keyframed float curve. The key list stays ordered by time: bulk
 * changes go through SortKeys, single ones through AddKey, and the binary searches in AddKey and
 * Evaluate depend on it. Bulk loading keeps keys with equal times, while AddKey and MoveKey refuse
 * to create them.
 */
#include "platform/math/keyframed_curve.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

bool EarlierThan(const CurveKey& a, const CurveKey& b) { return a.time < b.time; }

// Cubic Hermite on one segment; tangents are slopes, scaled here by the segment's length.
float EvaluateSegment(const CurveKey& left, const CurveKey& right, float time) {
  const float span = right.time - left.time;
  const float m0 = left.outTangent * span;
  const float m1 = right.inTangent * span;
  // Checked after scaling, so a product that overflows also becomes a step holding the left value.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return left.value;
  const float s = (time - left.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // The two value weights always add up to 1 apart from rounding, so with zero tangents the result
  // is a blend of both values.
  return h00 * left.value + h10 * m0 + h01 * right.value + h11 * m1;
}

float Slope(const CurveKey& a, const CurveKey& b) {
  const float span = b.time - a.time;
  return span != 0.0f ? (b.value - a.value) / span : 0.0f;
}

}  // namespace

KeyframedCurve::KeyframedCurve(std::initializer_list<CurveKey> keys) : _keys(keys) { SortKeys(); }

KeyframedCurve::KeyframedCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) { SortKeys(); }

// The stable sort keeps keys of equal time in the order given, which decides the side of the jump
// each one belongs to.
void KeyframedCurve::SortKeys() { std::stable_sort(_keys.begin(), _keys.end(), EarlierThan); }

void KeyframedCurve::SetKeys(std::vector<CurveKey> keys) {
  _keys = std::move(keys);
  SortKeys();
}

KeyframedCurve KeyframedCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return KeyframedCurve{CurveKey(timeStart, valueStart)};
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return KeyframedCurve{CurveKey(timeStart, valueStart, 0.0f, slope),
                        CurveKey(timeEnd, valueEnd, slope, 0.0f)};
}

KeyframedCurve KeyframedCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return KeyframedCurve{CurveKey(timeStart, value)};
  return KeyframedCurve{CurveKey(timeStart, value), CurveKey(timeEnd, value)};
}

KeyframedCurve KeyframedCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return KeyframedCurve{CurveKey(timeStart, valueStart)};
  // Two-argument keys have zero tangents, which produces the ease. From 0 to 10, a quarter of the
  // way along, h01 is 0.15625 and the value is 1.5625.
  return KeyframedCurve{CurveKey(timeStart, valueStart), CurveKey(timeEnd, valueEnd)};
}

float KeyframedCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (!(time > _keys.front().time)) return _keys.front().value;  // also NaN
  if (time >= _keys.back().time) return _keys.back().value;
  // First key after time; the segment starts at the key before it. Both exist here, and their times
  // differ, since front.time < time < back.time.
  const auto right = std::upper_bound(_keys.begin(), _keys.end(), time,
                                      [](float t, const CurveKey& key) { return t < key.time; });
  // With two keys at the same time, upper_bound skips both, so at exactly that time the later one
  // supplies the value; just before it, the curve approaches the earlier one.
  return EvaluateSegment(*(right - 1), *right, time);
}

int KeyframedCurve::AddKey(CurveKey key) {
  const auto at = std::lower_bound(_keys.begin(), _keys.end(), key, EarlierThan);
  if (at != _keys.end() && at->time == key.time) return -1;
  const auto index = at - _keys.begin();
  _keys.insert(at, key);
  return static_cast<int>(index);
}

int KeyframedCurve::MoveKey(int index, CurveKey key) {
  if (index < 0 || index >= Length()) return -1;
  for (int i = 0; i < Length(); ++i) {
    // The key being moved is skipped, so it may keep its own time and change only its value or
    // tangents.
    if (i != index && _keys[static_cast<std::size_t>(i)].time == key.time) return -1;
  }
  _keys.erase(_keys.begin() + index);
  // The index returned can differ from the one passed in: moving key 0 of times 0, 1, 2 to time
  // 1.5 returns 1.
  return AddKey(key);
}

void KeyframedCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  _keys.erase(_keys.begin() + index);
}

void KeyframedCurve::SetLinearTangents() {
  const std::size_t count = _keys.size();
  // A lone key has no neighbour to take a slope from, and the loop below would read past the end.
  if (count < 2) {
    for (CurveKey& key : _keys) key.inTangent = key.outTangent = 0.0f;
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    CurveKey& key = _keys[i];
    // For keys (0, 0), (1, 2) and (3, 2) the slopes are 2 and 0, so the middle key arrives with 2
    // and leaves with 0.
    const float in = i > 0 ? Slope(_keys[i - 1], key) : Slope(key, _keys[i + 1]);
    const float out = i + 1 < count ? Slope(key, _keys[i + 1]) : in;
    key.inTangent = in;
    key.outTangent = out;
  }
}

}  // namespace Engine
