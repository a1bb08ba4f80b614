// Capsule collide-and-slide cost: one move per racer per physics step down a long slope of tilted
// boxes with scattered obstacles (walls to slide along, low blocks to step onto), the racers
// falling under gravity and steering from side to side; heap allocations per step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "counting_allocator.h"
#include "platform/character/capsule_mover.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics_allocations.h"
#include "platform/physics/physics_world.h"

namespace Engine {
namespace {

constexpr float kDt = 0.02f;
constexpr float kSpeed = 30.0f;
constexpr float kFall = 20.0f;
constexpr float kSlopeDegrees = 12.0f;
constexpr float kLength = 2000.0f;

long long AllAllocations() {
  return static_cast<long long>(HeapAllocationCount() + PhysicsLibraryAllocationCount());
}

// A slope with its obstacles and racers. Racer i owns entry i of positions, settings and movers,
// so the three must grow together. The world is declared first and thus outlives the movers built
// on it.
struct Course {
  PhysicsWorld world;
  std::vector<Vector3> positions;
  std::vector<CapsuleMoverSettings> settings;
  std::vector<CapsuleMover> movers;
  int step = 0;

  explicit Course(int racers) {
    const Quaternion tilt = Quaternion::Euler(kSlopeDegrees, 0.0f, 0.0f);
    const Vector3 along = tilt * Vector3::Forward;
    const Vector3 below = tilt * Vector3::Down;
    // The ground in 100-unit pieces, as a track is built.
    for (float s = 0.0f; s < kLength; s += 100.0f) {
      ColliderDesc ground;
      ground.shape = BoxShape{{30.0f, 0.5f, 50.0f}};
      // A piece is centred half its length along the slope and half its thickness below it, so the
      // top faces form one plane through the origin and neighbours meet: 0 to 100, 100 to 200, up
      // to 2000.
      ground.pose = {along * (s + 50.0f) + below * 0.5f, tilt};
      world.CreateCollider(ground);
    }
    // Walls and low blocks scattered over the slope, the same every run.
    for (int i = 0; i < 200; ++i) {
      const float s = 20.0f + 9.5f * static_cast<float>(i);
      // The sine scatters obstacles without a random generator and keeps their centres within 25
      // units of the middle, on ground that reaches 30 to each side. The last one stands at 20 +
      // 9.5 * 199 = 1910.5 along the slope.
      const float x = 25.0f * std::sin(1.7f * static_cast<float>(i));
      const bool low = i % 3 == 0;
      ColliderDesc obstacle;
      obstacle.shape = BoxShape{low ? Vector3{2.0f, 0.15f, 2.0f} : Vector3{0.5f, 2.0f, 3.0f}};
      // Raised by its own half height, the box rests on the surface: a low block rises 0.3 above
      // it, a wall 4.
      obstacle.pose = {along * s + Vector3(x, 0.0f, 0.0f) + (tilt * Vector3::Up) * (low ? 0.15f : 2.0f),
                       low ? tilt : tilt * Quaternion::Euler(0.0f, 30.0f, 0.0f)};
      world.CreateCollider(obstacle);
    }
    movers.reserve(static_cast<std::size_t>(racers));
    for (int i = 0; i < racers; ++i) {
      positions.push_back(Start(i));
      CapsuleMoverSettings s;
      ColliderDesc capsule = CharacterCapsuleDesc(CapsuleShape{s.radius, s.height},
                                                  {positions.back() + s.center, Quaternion::Identity}, 8, 0);
      // The racer's own capsule has to be left out of its moves, or it would block itself. The
      // mask also clears bit 8, the layer given to the capsules, so racers don't collide with each
      // other.
      s.ignore = world.CreateCollider(capsule);
      s.layerMask = ~(1u << 8);
      settings.push_back(s);
      movers.emplace_back(world);
    }
  }

  // Nine racers to a row, 5 units apart, rows 3 apart: racer 63 is in column 0 of row 7, at x =
  // -20, z = 26.
  static Vector3 Start(int i) {
    return {-20.0f + 5.0f * static_cast<float>(i % 9), 2.0f, 5.0f + 3.0f * static_cast<float>(i / 9)};
  }

  void Step() {
    for (std::size_t i = 0; i < movers.size(); ++i) {
      const float weave = std::sin(0.05f * static_cast<float>(step) + static_cast<float>(i));
      // A step goes 0.6 forward, 0.4 down and at most 0.3 sideways. The slope drops only about
      // 0.13 over 0.6 units, so the fall keeps pressing a racer onto the ground.
      const Vector3 move{weave * 0.5f * kSpeed * kDt, -kFall * kDt, kSpeed * kDt};
      movers[i].Move(settings[i], positions[i], move);
      // The collider does not follow the mover by itself; it is put at the new position after the
      // move.
      world.SetPosition(settings[i].ignore, positions[i] + settings[i].center);
      // Back to the top before the course runs out.
      if (positions[i].z > kLength * 0.9f || positions[i].y < -1000.0f) {
        positions[i] = Start(static_cast<int>(i));
        movers[i].Reset();
      }
    }
    ++step;
  }
};

// Racers start in the air; these steps let them land before anything is measured.
constexpr int kWarmupSteps = 100;

void BM_CapsuleMovePerRacer(benchmark::State& state) {
  const int racers = static_cast<int>(state.range(0));
  Course course(racers);
  for (int i = 0; i < kWarmupSteps; ++i) course.Step();
  const long long allocationsBefore = AllAllocations();
  for (auto _ : state) course.Step();
  const long long allocations = AllAllocations() - allocationsBefore;
  int grounded = 0;
  for (const CapsuleMover& mover : course.movers) grounded += mover.IsGrounded() ? 1 : 0;
  state.SetItemsProcessed(state.iterations() * racers);
  state.counters["racers"] = racers;
  state.counters["us_per_move"] =
      benchmark::Counter(static_cast<double>(state.iterations() * racers),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // The share of racers on the ground after the last step, from 0 to 1. A low value means the
  // timed moves were largely free fall rather than sliding.
  state.counters["grounded_at_end"] = static_cast<double>(grounded) / static_cast<double>(racers);
}
BENCHMARK(BM_CapsuleMovePerRacer)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Engine
BENCHMARK_MAIN();
