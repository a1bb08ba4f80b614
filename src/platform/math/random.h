#pragma once
// Seedable pseudo-random stream (xoshiro128**). Bit-identical on every platform and compiler: it
// uses only integer operations and exactly rounded float arithmetic, no standard distributions.

#include <array>
#include <cstdint>

#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {

class Random {
 public:
  // The generator's full state, to save and restore a stream.
  struct State {
    std::array<std::uint32_t, 4> s{};
    friend bool operator==(const State&, const State&) = default;
  };

  // Seeded with 0, so a run without InitState is reproducible too.
  Random() { InitState(0); }
  explicit Random(std::int32_t seed) { InitState(seed); }

  // The game's shared stream. Its seed comes from the command line via InitState.
  static Random& Global();

  // Restarts the stream: equal seeds give equal sequences.
  void InitState(std::int32_t seed);
  State GetState() const { return _state; }
  // A state of all zeros would stick at zero; it is replaced by the seed-0 state.
  void SetState(const State& state);

  // Next raw 32 bits.
  std::uint32_t NextUInt();
  // Integer in min..maxExclusive - 1, uniform without bias; min when maxExclusive <= min.
  int Range(int min, int maxExclusive);
  // Float between min and max, both included (the order of the bounds does not matter).
  float Range(float min, float max);
  // Float in 0..1, both included.
  float Value();
  // Uniform point inside (or on) the unit circle / sphere.
  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();
  // Uniform unit vector.
  Vector3 OnUnitSphere();
  // Uniformly distributed rotation.
  Quaternion RotationUniform();

 private:
  State _state;
};

}  // namespace Engine
