#pragma once
// Keyframed float curve: cubic Hermite segments between keys sorted by time.

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Engine {

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  // Slopes (value per unit of time) arriving at and leaving the key. An infinite tangent on either
  // side of a segment makes it a step that holds the left key's value.
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr CurveKey() = default;
  constexpr CurveKey(float time_, float value_) : time(time_), value(value_) {}
  constexpr CurveKey(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

class KeyframedCurve {
 public:
  KeyframedCurve() = default;
  // Keys are sorted by time (stable for equal times).
  KeyframedCurve(std::initializer_list<CurveKey> keys);
  explicit KeyframedCurve(std::vector<CurveKey> keys);

  // Straight line from (timeStart, valueStart) to (timeEnd, valueEnd); one key when the times match.
  static KeyframedCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat at value between the two times.
  static KeyframedCurve Constant(float timeStart, float timeEnd, float value);
  // S-shaped ease with flat tangents at both ends; one key when the times match.
  static KeyframedCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // Value at time: held at the first key's value before it and the last key's after it; the key's
  // value with one key; 0 with no keys. A NaN time gives the first key's value.
  float Evaluate(float time) const;
  float operator()(float time) const { return Evaluate(time); }

  // Inserts key at its place by time and returns its index; -1 (and no change) when a key with
  // exactly that time exists.
  int AddKey(CurveKey key);
  int AddKey(float time, float value) { return AddKey(CurveKey(time, value)); }
  // Replaces key index with key, re-sorting; returns its new index, or -1 when index is out of
  // range or another key already has key's time.
  int MoveKey(int index, CurveKey key);
  // Does nothing for an index out of range.
  void RemoveKey(int index);
  void ClearKeys() { _keys.clear(); }

  // Sorted by time. Valid until the curve is changed.
  const std::vector<CurveKey>& Keys() const { return _keys; }
  // Replaces all keys; they are sorted by time.
  void SetKeys(std::vector<CurveKey> keys);
  // Number of keys (not a time span: see LastKeyTime).
  int Length() const { return static_cast<int>(_keys.size()); }
  const CurveKey& operator[](int index) const { return _keys[static_cast<std::size_t>(index)]; }
  // Time of the first / last key; 0 for a curve without keys.
  float FirstKeyTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
  float LastKeyTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

  // Sets every key's tangents to the slopes of the straight lines to its neighbours, so the curve
  // becomes the polyline through its keys. An end key's outer tangent matches its inner one.
  void SetLinearTangents();

 private:
  void SortKeys();

  std::vector<CurveKey> _keys;
};

}  // namespace Engine
