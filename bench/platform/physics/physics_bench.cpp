// Physics queries and steps on a race-like scene: a long downhill terrain (257 x 257 samples,
// 200 x 60 x 2000 units) with 200 box obstacles and 8 racer capsules.
//
// Query benchmarks run once per terrain representation (the heightfield, or 1, 4, 16 or 64
// bounding-volume-tree chunk meshes), and once on the same scene without any terrain: a cast whose
// mask leaves the terrain's layer out must cost what it costs where there is no terrain at all.
// Each reports heap allocations per operation (ours through operator new, the physics library's
// through its allocator hook); queries with a speed target say in their label whether it is met.
//
// Race steps: 8 racers moved down the slope (placed by a ground ray each), the 4 probes of each of
// the 7 computer racers (20-unit sphere casts of radius 0.25 into 8 hits, terrain left out), 16
// simulated boxes and a finish trigger, then the world's step. The character motor itself is
// measured in bench/platform/motor.
//
// Settled ragdoll steps: the world's step (with the 8 racer capsules moved) once 8 jointed ragdolls
// dropped beside the course have come to rest.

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
constexpr float kDt = 0.02f;
constexpr float kProbeRadius = 0.25f;
constexpr float kProbeDistance = 20.0f;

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
  bool terrain = true;
};

const std::array<Representation, 7> kRepresentations{{
    {"default", TerrainCollision::Default, 4},
    {"heightfield", TerrainCollision::Heightfield, 1},
    {"mesh1", TerrainCollision::ChunkedMesh, 1},
    {"mesh4", TerrainCollision::ChunkedMesh, 2},
    {"mesh16", TerrainCollision::ChunkedMesh, 4},
    {"mesh64", TerrainCollision::ChunkedMesh, 8},
    {"no_terrain", TerrainCollision::Heightfield, 1, false},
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

  float GroundY(float x, float z) const {
    QueryHit hit;
    return world.Raycast({x, 500, z}, Vector3::Down, hit, 1000.0f, {1u << kTerrainLayer}) ? hit.point.y
                                                                                          : 0.0f;
  }

  explicit Scene(const Representation& rep) {
    const std::vector<float> heights = TerrainHeights();
    terrain = world.CreateTerrainCollider(
        {heights, kSamples, kSamples, kTerrainSize, rep.collision, rep.chunksPerSide}, Vector3::Zero,
        kTerrainLayer);
    for (std::uint32_t i = 0; i < 200; ++i) {
      ColliderDesc box;
      const Vector3 half{0.5f + 1.5f * Unit(i * 7 + 1), 0.5f + 1.5f * Unit(i * 7 + 2),
                         0.5f + 1.5f * Unit(i * 7 + 3)};
      const float x = 10 + 180 * Unit(i * 7 + 4), z = 40 + 1920 * Unit(i * 7 + 5);
      box.shape = BoxShape{half};
      box.pose = {{x, GroundY(x, z) + 0.8f * half.y, z},
                  Quaternion::AngleAxis(360 * Unit(i * 7 + 6), Vector3::Up)};
      box.layer = kObstacleLayer;
      world.CreateCollider(box);
    }
    for (int i = 0; i < 8; ++i) {
      const float x = 40 + 15 * i, z = 60;
      racers.push_back(world.CreateCollider(
          CharacterCapsuleDesc({0.5f, 2.0f}, {{x, GroundY(x, z) + 1.0f, z}, {}}, kRacerLayer, 0)));
    }
    const float slope = std::atan2(0.8f * kTerrainSize.y, kTerrainSize.z);
    for (std::uint32_t i = 0; i < kQueryPoints; ++i) {
      const float x = 20 + 160 * Unit(1000 + i), z = 100 + 1800 * Unit(2000 + i);
      const Vector3 alongSlope{0, -std::sin(slope), std::cos(slope)};
      const Vector3 dirs[] = {Vector3::Forward, alongSlope, Vector3(-0.5f, 0, 1).Normalized(),
                              Vector3(0.5f, 0, 1).Normalized()};
      points.push_back({{x, GroundY(x, z) + 1.0f, z}, dirs[i % 4]});
    }
    if (!rep.terrain) world.DestroyCollider(terrain);
    // A running race has stepped many times: the broadphase has sorted its static and moving parts.
    for (int i = 0; i < 100; ++i) world.Step(kDt);
  }
};

Scene& SceneFor(const Representation& rep) {
  static std::map<std::string, std::unique_ptr<Scene>> scenes;
  auto& scene = scenes[rep.name];
  if (!scene) scene = std::make_unique<Scene>(rep);
  return *scene;
}

std::uint64_t AllAllocations() { return HeapAllocationCount() + PhysicsLibraryAllocationCount(); }

void ReportTarget(benchmark::State& state, double perOpMicros, double targetMicros) {
  if (targetMicros <= 0) return;
  char label[96];
  const double ratio = perOpMicros / targetMicros;
  std::snprintf(label, sizeof label, "target %.1f us: %s (%.2fx)", targetMicros,
                ratio <= 1.0 ? "met" : "MISSED", ratio);
  state.SetLabel(label);
}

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
  const double micros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  const double perOp = n > 0 ? micros / static_cast<double>(n) : 0.0;
  benchmark::DoNotOptimize(hits);
  state.counters["allocs/op"] =
      n > 0 ? static_cast<double>(AllAllocations() - before) / static_cast<double>(n) : 0;
  state.counters["us/op"] = perOp;
  state.counters["hits/op"] = n > 0 ? static_cast<double>(hits) / static_cast<double>(n + kQueryPoints) : 0;
  ReportTarget(state, perOp, targetMicros);
}

void RegisterQueries(const Representation& rep) {
  const std::string base = std::string("Query/") + rep.name + "/";
  auto reg = [&](const std::string& name, auto body) {
    benchmark::RegisterBenchmark((base + name).c_str(),
                                 [rep, body](benchmark::State& state) { body(state, SceneFor(rep)); });
  };
  for (const bool withTerrain : {true, false}) {
    if (!rep.terrain && withTerrain) continue;
    const std::uint32_t mask = withTerrain ? kWithTerrain : kWithoutTerrain;
    const std::string suffix = withTerrain ? "/terrain_in_mask" : "/terrain_excluded";
    const QueryFilter filter{mask, TriggerQuery::Ignore};
    reg("RayDown" + suffix, [filter, withTerrain](benchmark::State& state, Scene& scene) {
      QueryHit hit;
      RunQueries(state, scene, withTerrain ? 1.0 : 0.0, [&](const QueryPoint& p) {
        return scene.world.Raycast(p.origin, Vector3::Down, hit, 5.0f, filter);
      });
    });
    for (const float distance : {10.0f, 20.0f}) {
      const std::string d = std::to_string(static_cast<int>(distance));
      const double target = !withTerrain && distance == 10.0f ? 5.0 : 0.0;
      reg("SphereCast" + d + suffix, [=](benchmark::State& state, Scene& scene) {
        QueryHit hit;
        RunQueries(state, scene, target, [&](const QueryPoint& p) {
          return scene.world.SphereCast(p.origin, kProbeRadius, p.direction, hit, distance, filter);
        });
      });
      reg("SphereCastAll8_" + d + suffix, [=](benchmark::State& state, Scene& scene) {
        std::array<QueryHit, 8> hits;
        RunQueries(state, scene, target, [&](const QueryPoint& p) {
          return scene.world.SphereCastAll(p.origin, kProbeRadius, p.direction, hits, distance, filter).count;
        });
      });
    }
  }
  if (!rep.terrain) return;
  // What a character motor asks each step, for comparing the representations (the motor's own cost
  // is in bench/platform/motor): a move sweep near the ground, a ground probe sweep, an overlap
  // check. Capsule 0.5 x 2 with its bottom 0.02 above the ground.
  const QueryFilter motor{kWithTerrain, TriggerQuery::Ignore};
  const CapsuleShape capsule{0.5f, 2.0f};
  reg("CapsuleSweepMove", [=](benchmark::State& state, Scene& scene) {
    std::array<QueryHit, 8> hits;
    RunQueries(state, scene, 0.0, [&](const QueryPoint& p) {
      const Pose from{p.origin + Vector3(0, 0.02f, 0), {}};
      return scene.world.CapsuleSweepAll(capsule, from, from.position + p.direction * 0.4f, hits, motor)
          .count;
    });
  });
  reg("CapsuleSweepGround", [=](benchmark::State& state, Scene& scene) {
    QueryHit hit;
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

// One steady race step (see the top of the file). Probes 28, ground rays 8 per step.
void RaceStep(benchmark::State& state, const Representation& rep) {
  Scene scene(rep);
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
  std::vector<Pose> poses;
  for (ColliderHandle r : scene.racers) poses.push_back(world.GetPose(r));
  const float slope = std::atan2(0.8f * kTerrainSize.y, kTerrainSize.z);
  const Vector3 forwardOnSlope{0, -std::sin(slope), std::cos(slope)};
  const Vector3 probeDirections[4] = {Vector3::Forward, forwardOnSlope, Vector3(-0.5f, 0, 1).Normalized(),
                                      Vector3(0.5f, 0, 1).Normalized()};
  std::array<QueryHit, 8> hits;
  int step = 0;
  std::int64_t found = 0;
  auto advance = [&] {
    for (std::size_t r = 0; r < scene.racers.size(); ++r) {
      Pose& p = poses[r];
      p.position.z += 0.4f;
      if (p.position.z > 1950) p.position.z = 60;
      QueryHit ground;
      const QueryFilter groundFilter{1u << kTerrainLayer, TriggerQuery::Ignore, scene.racers[r]};
      if (world.Raycast(p.position + Vector3(0, 1, 0), Vector3::Down, ground, 10.0f, groundFilter))
        p.position.y = ground.point.y + 1.0f;
      world.MoveKinematic(scene.racers[r], p);
      if (r == 0) continue;  // the player's racer has no probes
      const QueryFilter probe{kWithoutTerrain, TriggerQuery::Ignore, scene.racers[r]};
      const Vector3 origin = p.position + Vector3(0, 1, 0);
      for (const Vector3& direction : probeDirections)
        found += world.SphereCastAll(origin, kProbeRadius, direction, hits, kProbeDistance, probe).count;
    }
    // Every second one box is thrown up again, so contacts keep starting and ending.
    if (step % 50 == 0) {
      const ColliderHandle b = boxes[(step / 50) % boxes.size()];
      world.WakeUp(b);
      world.SetLinearVelocity(b, {0, 6, 0});
    }
    ++step;
    world.Step(kDt);
    found += static_cast<std::int64_t>(world.Events().size());
  };
  for (int i = 0; i < 500; ++i) advance();  // warm up: caches, pools and event buffers reach size
  const std::uint64_t before = AllAllocations();
  const auto start = std::chrono::steady_clock::now();
  std::int64_t n = 0;
  for (auto _ : state) {
    advance();
    ++n;
  }
  const double micros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(found);
  const double perStep = n > 0 ? micros / static_cast<double>(n) : 0.0;
  state.counters["allocs/step"] =
      n > 0 ? static_cast<double>(AllAllocations() - before) / static_cast<double>(n) : 0;
  state.counters["us/step"] = perStep;
  ReportTarget(state, perStep, 200.0);
}

// A ragdoll as a crashed racer leaves one: hips, chest and head in a column, two-part arms and legs,
// joined by ball joints, dropped just above the ground at x, z.
void AddRagdoll(Scene& scene, float x, float z, std::vector<ColliderHandle>& bodies) {
  PhysicsWorld& world = scene.world;
  const float ground = scene.GroundY(x, z);
  auto part = [&](Vector3 at, Vector3 half) {
    ColliderDesc d;
    d.shape = BoxShape{half};
    d.pose.position = {x + at.x, ground + 0.3f + at.y, z + at.z};
    d.bodyType = BodyType::Simulated;
    d.layer = kRacerLayer + 1;
    d.mass = 2.0f;
    bodies.push_back(world.CreateCollider(d));
    return bodies.back();
  };
  auto join = [&](ColliderHandle a, ColliderHandle b, Vector3 atWorldOffset) {
    const Pose pa = world.GetPose(a);
    const Pose pb = world.GetPose(b);
    const Vector3 anchor = pa.position + atWorldOffset;
    ConeTwistJointDesc j;
    j.bodyA = a;
    j.bodyB = b;
    j.frameA.position = anchor - pa.position;
    j.frameB.position = anchor - pb.position;
    world.CreateConeTwistJoint(j);
  };
  const ColliderHandle hips = part({0, 1.0f, 0}, {0.2f, 0.12f, 0.12f});
  const ColliderHandle chest = part({0, 1.4f, 0}, {0.22f, 0.2f, 0.12f});
  const ColliderHandle head = part({0, 1.8f, 0}, {0.1f, 0.12f, 0.1f});
  join(hips, chest, {0, 0.18f, 0});
  join(chest, head, {0, 0.24f, 0});
  for (const float side : {-1.0f, 1.0f}) {
    const ColliderHandle upperArm = part({side * 0.45f, 1.5f, 0}, {0.15f, 0.05f, 0.05f});
    const ColliderHandle lowerArm = part({side * 0.78f, 1.5f, 0}, {0.14f, 0.045f, 0.045f});
    join(chest, upperArm, {side * 0.27f, 0.1f, 0});
    join(upperArm, lowerArm, {side * 0.16f, 0, 0});
    const ColliderHandle upperLeg = part({side * 0.12f, 0.65f, 0}, {0.07f, 0.2f, 0.07f});
    const ColliderHandle lowerLeg = part({side * 0.12f, 0.22f, 0}, {0.06f, 0.2f, 0.06f});
    join(hips, upperLeg, {side * 0.12f, -0.12f, 0});
    join(upperLeg, lowerLeg, {0, -0.22f, 0});
  }
}

// The world's step alone in a race whose eight racers have all crashed and come to rest: their
// ragdolls lie settled beside the course while the racers' capsules run on down the slope.
void SettledRagdollStep(benchmark::State& state, const Representation& rep) {
  Scene scene(rep);
  PhysicsWorld& world = scene.world;
  std::vector<ColliderHandle> parts;
  for (int i = 0; i < 8; ++i) AddRagdoll(scene, 30.0f + 18.0f * static_cast<float>(i), 70.0f, parts);
  int settleSteps = 0;
  auto allAsleep = [&] {
    for (ColliderHandle p : parts)
      if (!world.IsSleeping(p)) return false;
    return true;
  };
  while (!allAsleep() && settleSteps < 3000) {
    world.Step(kDt);
    ++settleSteps;
  }
  std::vector<Pose> poses;
  for (ColliderHandle r : scene.racers) poses.push_back(world.GetPose(r));
  auto advance = [&] {
    for (std::size_t r = 0; r < scene.racers.size(); ++r) {
      Pose& p = poses[r];
      p.position.z += 0.4f;
      if (p.position.z > 1950) p.position.z = 60;
      world.MoveKinematic(scene.racers[r], p);
    }
    world.Step(kDt);
  };
  for (int i = 0; i < 100; ++i) advance();
  const std::uint64_t before = AllAllocations();
  const auto start = std::chrono::steady_clock::now();
  std::int64_t n = 0;
  for (auto _ : state) {
    advance();
    ++n;
  }
  const double micros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  const double perStep = n > 0 ? micros / static_cast<double>(n) : 0.0;
  int asleep = 0;
  for (ColliderHandle p : parts) asleep += world.IsSleeping(p) ? 1 : 0;
  state.counters["allocs/step"] =
      n > 0 ? static_cast<double>(AllAllocations() - before) / static_cast<double>(n) : 0;
  state.counters["us/step"] = perStep;
  state.counters["settle_steps"] = settleSteps;
  state.counters["parts_asleep"] = static_cast<double>(asleep) / static_cast<double>(parts.size());
  ReportTarget(state, perStep, 3.0);
}

const bool kRegistered = [] {
  CountPhysicsLibraryAllocations();
  for (const Representation& rep : kRepresentations) {
    if (!rep.terrain) continue;
    if (rep.collision == TerrainCollision::Default || rep.collision == TerrainCollision::Heightfield) {
      benchmark::RegisterBenchmark((std::string("RaceStep/") + rep.name).c_str(),
                                   [rep](benchmark::State& state) { RaceStep(state, rep); })
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((std::string("SettledRagdollStep/") + rep.name).c_str(),
                                   [rep](benchmark::State& state) { SettledRagdollStep(state, rep); })
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (const Representation& rep : kRepresentations) RegisterQueries(rep);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
