// Physics queries and steps on a race-like scene: a long downhill terrain (257 x 257 samples,
// 200 x 60 x 2000 units) with 200 box obstacles and 8 racer capsules.
//
// Every query benchmark runs once per terrain representation (heightfield, or a compound of 1, 4,
// 16 or 64 bounding-volume-tree meshes), with the terrain's layer in the mask or left out of it, and
// reports heap allocations per operation (ours through operator new, the physics library's through
// its allocator hook). Queries with a speed target say in their label whether it is met.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "platform/physics/physics_allocations.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace Engine;

constexpr int kSamples = 257;
const Vector3 kTerrainSize{200, 60, 2000};
constexpr int kTerrainLayer = 6;
constexpr int kObstacleLayer = 1;
constexpr int kRacerLayer = 9;
constexpr std::uint32_t kWithTerrain = (1u << kTerrainLayer) | (1u << kObstacleLayer) | (1u << kRacerLayer);
constexpr std::uint32_t kWithoutTerrain = kWithTerrain & ~(1u << kTerrainLayer);
constexpr int kQueryPoints = 512;

std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

float Unit(std::uint32_t seed) { return static_cast<float>(Hash(seed) & 0xffffff) / 16777215.0f; }

// Downhill along +z with gentle waves and a little grain; 0..1 of the vertical size.
std::vector<float> TerrainHeights() {
  std::vector<float> h(static_cast<std::size_t>(kSamples) * kSamples);
  for (int z = 0; z < kSamples; ++z) {
    for (int x = 0; x < kSamples; ++x) {
      const float u = x / float(kSamples - 1), v = z / float(kSamples - 1);
      float y = 0.9f - 0.8f * v + 0.02f * std::sin(13.0f * u + 7.0f * v) +
                0.015f * std::sin(41.0f * v + 1.3f) * std::cos(17.0f * u) +
                0.004f * (Unit(static_cast<std::uint32_t>(z * kSamples + x)) - 0.5f);
      h[static_cast<std::size_t>(z) * kSamples + x] = std::fmin(1.0f, std::fmax(0.0f, y));
    }
  }
  return h;
}

struct Representation {
  const char* name;
  TerrainCollision collision;
  int chunksPerSide;
};

const std::array<Representation, 5> kRepresentations{{
    {"heightfield", TerrainCollision::Heightfield, 1},
    {"mesh1", TerrainCollision::ChunkedMesh, 1},
    {"mesh4", TerrainCollision::ChunkedMesh, 2},
    {"mesh16", TerrainCollision::ChunkedMesh, 4},
    {"mesh64", TerrainCollision::ChunkedMesh, 8},
}};

struct QueryPoint {
  Vector3 origin;     // 1 unit above the ground
  Vector3 direction;  // an AI probe direction: level, along the slope, or a diagonal
};

struct Scene {
  PhysicsWorld world;
  ColliderHandle terrain;
  std::vector<ColliderHandle> racers;
  std::vector<QueryPoint> points;

  float GroundY(float x, float z) {
    RaycastHit hit;
    return world.Raycast({x, 500, z}, Vector3::Down, hit, 1000.0f, {1u << kTerrainLayer}) ? hit.point.y : 0.0f;
  }

  explicit Scene(const Representation& rep) {
    const std::vector<float> heights = TerrainHeights();
    terrain = world.CreateTerrainCollider({heights, kSamples, kSamples, kTerrainSize, rep.collision, rep.chunksPerSide},
                                          Vector3::Zero, kTerrainLayer);
    for (std::uint32_t i = 0; i < 200; ++i) {
      ColliderDesc box;
      const Vector3 half{0.5f + 1.5f * Unit(i * 7 + 1), 0.5f + 1.5f * Unit(i * 7 + 2), 0.5f + 1.5f * Unit(i * 7 + 3)};
      const float x = 10 + 180 * Unit(i * 7 + 4), z = 40 + 1920 * Unit(i * 7 + 5);
      box.shape = BoxShape{half};
      box.pose = {{x, GroundY(x, z) + 0.8f * half.y, z}, Quaternion::AngleAxis(360 * Unit(i * 7 + 6), Vector3::Up)};
      box.layer = kObstacleLayer;
      world.CreateCollider(box);
    }
    for (int i = 0; i < 8; ++i) {
      const float x = 40 + 15 * i, z = 60;
      racers.push_back(
          world.CreateCollider(CharacterCapsuleDesc({0.5f, 2.0f}, {{x, GroundY(x, z) + 1.0f, z}, {}}, kRacerLayer, 0)));
    }
    const float slope = std::atan2(0.8f * kTerrainSize.y, kTerrainSize.z);
    for (std::uint32_t i = 0; i < kQueryPoints; ++i) {
      const float x = 20 + 160 * Unit(1000 + i), z = 100 + 1800 * Unit(2000 + i);
      const Vector3 alongSlope{0, -std::sin(slope), std::cos(slope)};
      const Vector3 dirs[] = {Vector3::Forward, alongSlope, Vector3(-0.5f, 0, 1).Normalized(),
                              Vector3(0.5f, 0, 1).Normalized()};
      points.push_back({{x, GroundY(x, z) + 1.0f, z}, dirs[i % 4]});
    }
  }
};

Scene& SceneFor(const Representation& rep) {
  static std::map<std::string, std::unique_ptr<Scene>> scenes;
  auto& scene = scenes[rep.name];
  if (!scene) scene = std::make_unique<Scene>(rep);
  return *scene;
}

std::uint64_t AllAllocations() { return HeapAllocationCount() + PhysicsLibraryAllocationCount(); }

// Runs op(point) over the scene's query points, then reports allocations per op and, when a target
// is given, whether the mean time meets it.
template <class Op>
void RunQueries(benchmark::State& state, Scene& scene, double targetMicros, Op op) {
  std::size_t i = 0;
  int hits = 0;
  for (int warm = 0; warm < kQueryPoints; ++warm) hits += op(scene.points[warm]);  // grow scratch once
  const std::uint64_t before = AllAllocations();
  const auto start = std::chrono::steady_clock::now();
  std::int64_t n = 0;
  for (auto _ : state) {
    hits += op(scene.points[i]);
    i = (i + 1) % scene.points.size();
    ++n;
  }
  const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  const double perOp = n > 0 ? micros / static_cast<double>(n) : 0.0;
  benchmark::DoNotOptimize(hits);
  state.counters["allocs/op"] = n > 0 ? static_cast<double>(AllAllocations() - before) / static_cast<double>(n) : 0;
  state.counters["us/op"] = perOp;
  if (targetMicros > 0) {
    char label[96];
    const double ratio = perOp / targetMicros;
    std::snprintf(label, sizeof label, "target %.1f us: %s (%.2fx)", targetMicros, ratio <= 1.0 ? "met" : "MISSED",
                  ratio);
    state.SetLabel(label);
  }
}

constexpr float kProbeRadius = 0.25f;  // the AI probes' sphere radius

void RegisterQueries(const Representation& rep) {
  const std::string base = std::string("Query/") + rep.name + "/";
  auto reg = [&](const std::string& name, auto body) {
    benchmark::RegisterBenchmark((base + name).c_str(), [rep, body](benchmark::State& state) {
      body(state, SceneFor(rep));
    });
  };
  for (const bool withTerrain : {true, false}) {
    const std::uint32_t mask = withTerrain ? kWithTerrain : kWithoutTerrain;
    const std::string suffix = withTerrain ? "/terrain_in_mask" : "/terrain_excluded";
    const QueryFilter filter{mask, QueryTriggerInteraction::Ignore};
    reg("RayDown" + suffix, [filter, withTerrain](benchmark::State& state, Scene& scene) {
      RaycastHit hit;
      RunQueries(state, scene, withTerrain ? 1.0 : 0.0,
                 [&](const QueryPoint& p) { return scene.world.Raycast(p.origin, Vector3::Down, hit, 5.0f, filter); });
    });
    for (const float distance : {10.0f, 20.0f}) {
      const std::string d = std::to_string(static_cast<int>(distance));
      const double target = !withTerrain && distance == 10.0f ? 5.0 : 0.0;
      reg("SphereCast" + d + suffix, [=](benchmark::State& state, Scene& scene) {
        RaycastHit hit;
        RunQueries(state, scene, target, [&](const QueryPoint& p) {
          return scene.world.SphereCast(p.origin, kProbeRadius, p.direction, hit, distance, filter);
        });
      });
      reg("SphereCastAll8_" + d + suffix, [=](benchmark::State& state, Scene& scene) {
        std::array<RaycastHit, 8> hits;
        RunQueries(state, scene, target, [&](const QueryPoint& p) {
          return scene.world.SphereCastAll(p.origin, kProbeRadius, p.direction, hits, distance, filter).count;
        });
      });
    }
  }
  // What a character motor asks each step: a move sweep near the ground, a ground probe sweep, an
  // overlap check. Capsule 0.5 x 2 with its bottom 0.02 above the ground.
  const QueryFilter motor{kWithTerrain, QueryTriggerInteraction::Ignore};
  const CapsuleShape capsule{0.5f, 2.0f};
  reg("CapsuleSweepMove", [=](benchmark::State& state, Scene& scene) {
    std::array<RaycastHit, 8> hits;
    RunQueries(state, scene, 0.0, [&](const QueryPoint& p) {
      const Pose from{p.origin + Vector3(0, 0.02f, 0), {}};
      return scene.world.CapsuleSweepAll(capsule, from, from.position + p.direction * 0.4f, hits, motor).count;
    });
  });
  reg("CapsuleSweepGround", [=](benchmark::State& state, Scene& scene) {
    RaycastHit hit;
    RunQueries(state, scene, 0.0, [&](const QueryPoint& p) {
      const Pose from{p.origin + Vector3(0, 0.02f, 0), {}};
      return scene.world.CapsuleSweep(capsule, from, from.position + Vector3(0, -0.5f, 0), hit, motor);
    });
  });
  reg("OverlapCapsule", [=](benchmark::State& state, Scene& scene) {
    std::array<ColliderHandle, 8> found;
    RunQueries(state, scene, 0.0, [&](const QueryPoint& p) {
      return scene.world.OverlapCapsule(capsule, {p.origin + Vector3(0, -0.05f, 0), {}}, found, motor).count;
    });
  });
}

// A steady physics step: the default terrain, obstacles, 8 kinematic racers sliding downhill, 16
// simulated boxes (some resting, some falling), a finish trigger across the track.
void BM_PhysicsStep(benchmark::State& state) {
  Scene scene({"default", TerrainCollision::Default, 4});
  PhysicsWorld& world = scene.world;
  ColliderDesc finish;
  finish.shape = BoxShape{{100, 10, 1}};
  finish.pose.position = {100, scene.GroundY(100, 1900), 1900};
  finish.isTrigger = true;
  world.CreateCollider(finish);
  std::vector<ColliderHandle> boxes;
  for (int i = 0; i < 16; ++i) {
    ColliderDesc d;
    d.shape = BoxShape{{0.3f, 0.3f, 0.3f}};
    const float x = 30 + 10 * i, z = 80;
    d.pose.position = {x, scene.GroundY(x, z) + 1.0f + 0.5f * i, z};
    d.bodyType = BodyType::Simulated;
    boxes.push_back(world.CreateCollider(d));
  }
  std::vector<Pose> racerPoses;
  for (ColliderHandle r : scene.racers) racerPoses.push_back(world.GetPose(r));
  int step = 0;
  auto advance = [&] {
    for (std::size_t r = 0; r < scene.racers.size(); ++r) {
      Pose& p = racerPoses[r];
      p.position.z += 0.4f;
      if (p.position.z > 1950) p.position.z = 60;
      p.position.y = scene.GroundY(p.position.x, p.position.z) + 1.0f;
      world.MoveKinematic(scene.racers[r], p);
    }
    // Every second one box is thrown up again, so contacts keep starting and ending.
    if (step % 50 == 0) {
      const ColliderHandle b = boxes[(step / 50) % boxes.size()];
      world.WakeUp(b);
      world.SetLinearVelocity(b, {0, 6, 0});
    }
    ++step;
    world.Step(0.02f);
    benchmark::DoNotOptimize(world.Events().size());
  };
  for (int i = 0; i < 500; ++i) advance();  // warm up: caches, pools and event buffers reach size
  const std::uint64_t before = AllAllocations();
  std::int64_t n = 0;
  for (auto _ : state) {
    advance();
    ++n;
  }
  state.counters["allocs/step"] = n > 0 ? static_cast<double>(AllAllocations() - before) / static_cast<double>(n) : 0;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

const bool kRegistered = [] {
  CountPhysicsLibraryAllocations();
  for (const Representation& rep : kRepresentations) RegisterQueries(rep);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
