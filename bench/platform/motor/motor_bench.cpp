// Character motor cost on a long noisy downhill terrain with scattered boxes, next to Bullet's own
// btKinematicCharacterController moving the same number of capsules with the same inputs through an
// identical scene; a whole physics step of 8 racers with their AI probes; the same racers as scene
// components in a running engine frame; heap allocations per step.
//
// Sections: allocation counter · scene data · our motor scene · Bullet KCC scene · benchmarks ·
// summary against the targets.

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/math/scalar_math.h"
#include "platform/motor/character_motor.h"
#include "platform/motor/motor_system.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/physics/physics_allocations.h"
#include "platform/physics/physics_world.h"
#include "platform/physics_scene/physics_scene.h"

// Our heap allocations come from bench/support's counting operator new; the physics library's go
// through its own allocator, counted by PhysicsLibraryAllocationCount.

namespace Engine {
namespace {

// One step length for every scene: the motor system, the Bullet characters, the runtime's physics
// step and the frame delta all use it, so their step counts mean the same simulated time.
constexpr float kDt = 0.02f;

// A running total, so callers read it before and after the measured loop and keep the difference.
long long AllAllocations() {
  return static_cast<long long>(HeapAllocationCount() + PhysicsLibraryAllocationCount());
}
constexpr float kRunSpeed = 15.0f;
constexpr float kGravity = -30.0f;
constexpr int kTerrainLayer = 1;
constexpr int kObstacleLayer = 2;
constexpr int kRacerLayer = 8;
// The racer layer is in the mask, so racers collide with one another as well as with terrain and
// boxes; the Bullet scene's filter for ghosts does the same.
constexpr std::uint32_t kMotorMask = (1u << kTerrainLayer) | (1u << kObstacleLayer) | (1u << kRacerLayer);
constexpr std::uint32_t kProbeMask = (1u << kObstacleLayer) | (1u << kRacerLayer);  // no terrain

// --- scene data ----------------------------------------------------------------------------------

// Deterministic lattice noise, smooth enough for a terrain: a few octaves of value noise.
float Lattice(int x, int z, std::uint32_t seed) {
  // The arithmetic is unsigned so that it wraps on overflow, which keeps the hash well defined and
  // the terrain the same on every run.
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u + seed;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The low 16 bits, 0 to 65535, are mapped to -1 to 1: 0 gives -1 and 65535 gives 65535 / 32767.5
  // - 1 = 1.
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 32767.5f - 1.0f;
}
// Hashes the four lattice corners around the point and blends them, first along x and then along
// z, so the result stays within -1 to 1.
float ValueNoise(float x, float z, std::uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x));
  const int z0 = static_cast<int>(std::floor(z));
  float tx = x - static_cast<float>(x0);
  float tz = z - static_cast<float>(z0);
  // Smoothstep easing: 0.25 becomes 0.0625 * 2.5 = 0.156. Its slope is zero at 0 and 1, so
  // neighbouring cells join without a crease at the lattice lines.
  tx = tx * tx * (3.0f - 2.0f * tx);
  tz = tz * tz * (3.0f - 2.0f * tz);
  const float a = Math::LerpUnclamped(Lattice(x0, z0, seed), Lattice(x0 + 1, z0, seed), tx);
  const float b = Math::LerpUnclamped(Lattice(x0, z0 + 1, seed), Lattice(x0 + 1, z0 + 1, seed), tx);
  return Math::LerpUnclamped(a, b, tz);
}

// Plain data that both engines build their scenes from. Heights are stored row by row along x,
// index z * kSamplesX + x, as fractions of size.y. 129 x 513 samples make 128 x 512 cells, each
// about 0.94 by 1.95 units. The corner is the minimum corner, so x runs from -60 to 60 and z from
// 0 to 1000.
struct SceneData {
  static constexpr int kSamplesX = 129;
  static constexpr int kSamplesZ = 513;
  Vector3 size{120.0f, 160.0f, 1000.0f};
  Vector3 corner{-60.0f, 0.0f, 0.0f};
  std::vector<float> heights;  // 0..1
  struct Box {
    Vector3 center;
    Vector3 halfExtents;
    Quaternion rotation;
  };
  std::vector<Box> boxes;

  // World height of the sampled grid at (x, z), bilinear: close enough to place things on it.
  float HeightAt(float x, float z) const {
    // World x becomes a fractional sample index: x = 0 gives 60 / 120 * 128 = 64. The upper clamp
    // of 127.999 keeps ix at 127 or less, so the read at ix + 1 stays inside the row; points off
    // the terrain take the height of its edge.
    const float gx = Math::Clamp((x - corner.x) / size.x * (kSamplesX - 1), 0.0f, kSamplesX - 1.001f);
    const float gz = Math::Clamp((z - corner.z) / size.z * (kSamplesZ - 1), 0.0f, kSamplesZ - 1.001f);
    const int ix = static_cast<int>(gx);
    const int iz = static_cast<int>(gz);
    const float tx = gx - static_cast<float>(ix);
    const float tz = gz - static_cast<float>(iz);
    auto at = [&](int xx, int zz) { return heights[static_cast<std::size_t>(zz * kSamplesX + xx)]; };
    const float a = Math::LerpUnclamped(at(ix, iz), at(ix + 1, iz), tx);
    const float b = Math::LerpUnclamped(at(ix, iz + 1), at(ix + 1, iz + 1), tx);
    return corner.y + Math::LerpUnclamped(a, b, tz) * size.y;
  }
};

// Built on the first call and shared by every benchmark afterwards. The seeds are fixed, so all of
// them run over the same terrain and boxes. Scene constructors make that first call, which keeps
// the build out of the timed loops.
const SceneData& Scene() {
  static const SceneData data = [] {
    SceneData d;
    d.heights.resize(static_cast<std::size_t>(SceneData::kSamplesX * SceneData::kSamplesZ));
    for (int z = 0; z < SceneData::kSamplesZ; ++z) {
      for (int x = 0; x < SceneData::kSamplesX; ++x) {
        // Distances from the terrain's corner, not world coordinates; the corner offset is applied
        // later, when each world places the terrain.
        const float wx = static_cast<float>(x) * d.size.x / (SceneData::kSamplesX - 1);
        const float wz = static_cast<float>(z) * d.size.z / (SceneData::kSamplesZ - 1);
        float noise = 0.0f;
        float amplitude = 1.0f;
        float frequency = 1.0f / 24.0f;
        // Amplitudes 1, 0.5, 0.25 and 0.125 add up to at most 1.875, which the 0.012 factor and
        // the 160-unit height turn into bumps of at most 3.6 units. Feature size halves each time,
        // from 24 units down to 3, and each octave has its own seed so the layers do not line up.
        for (int octave = 0; octave < 4; ++octave) {
          noise += amplitude *
                   ValueNoise(wx * frequency, wz * frequency, 17u + static_cast<std::uint32_t>(octave));
          amplitude *= 0.5f;
          frequency *= 2.0f;
        }
        // Long downhill along +z (about 8 degrees) with bumps of a couple of units.
        d.heights[static_cast<std::size_t>(z * SceneData::kSamplesX + x)] =
            Math::Clamp01(0.95f - 0.9f * wz / d.size.z + noise * 0.012f);
      }
    }
    // A small linear congruential generator with a fixed start, so the box layout repeats exactly.
    // The order of the calls below is part of that layout: adding or moving one changes every box
    // after it.
    std::uint32_t state = 12345u;
    auto random01 = [&] {
      state = state * 1664525u + 1013904223u;
      // Only the top 24 bits are used. A float holds them exactly, so the result is at least 0 and
      // strictly below 1.
      return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 400; ++i) {
      SceneData::Box box;
      const float x = -50.0f + 100.0f * random01();
      // Boxes start at z = 60, beyond the last starting row: racer 511 stands at z = 10 + 31 * 1.5
      // = 56.5, so no racer begins inside a box.
      const float z = 60.0f + 900.0f * random01();
      box.halfExtents = {0.4f + 1.1f * random01(), 0.4f + 1.1f * random01(), 0.4f + 1.1f * random01()};
      // The box's bottom face lies 0.2 below the terrain height at its centre, which sinks it
      // slightly into the slope.
      box.center = {x, d.HeightAt(x, z) + box.halfExtents.y - 0.2f, z};
      box.rotation = Quaternion::AngleAxis(360.0f * random01(), Vector3::Up);
      d.boxes.push_back(box);
    }
    return d;
  }();
  return data;
}

// Lays the racers out in rows of 16, 5 units apart, with rows 1.5 units apart and a small sideways
// shift so columns are not perfectly straight. Racer 20 gets x = -40 + 4 * 5 + 0.74 = -19.26 and z
// = 11.5. The point is the bottom of the capsule, 0.3 above the ground, so a racer drops onto the
// terrain first.
Vector3 StartOf(int racer) {
  const SceneData& d = Scene();
  const float x = -40.0f + static_cast<float>(racer % 16) * 5.0f + 0.37f * static_cast<float>(racer % 3);
  const float z = 10.0f + static_cast<float>(racer / 16) * 1.5f;
  return {x, d.HeightAt(x, z) + 0.3f, z};
}

// Same inputs for both motors: run downhill and weave sideways, out of phase per racer.
Vector3 DesiredVelocity(int racer, int step) {
  // Time comes from the scene's step counter, not a clock, so the inputs at a given step are
  // identical for both engines however fast they run.
  const float t = static_cast<float>(step) * kDt;
  return {4.0f * std::sin(0.7f * t + 0.9f * static_cast<float>(racer)), 0.0f, kRunSpeed};
}

// The limits lie inside the terrain, which ends at z = 1000 and x = 60 either way, so a racer is
// sent back before it can run off. The y limit catches one that has fallen below the terrain,
// whose heights are not negative.
bool NeedsReset(Vector3 p) { return p.z > 900.0f || p.y < -50.0f || std::fabs(p.x) > 58.0f; }

// --- our motor scene -----------------------------------------------------------------------------

// The movement rules a racer needs in the benchmark: laid along stable ground and eased toward the
// desired velocity, gravity in the air.
class BenchController final : public ICharacterController {
 public:
  // Not owned. It must be set before the first step, because UpdateVelocity reads the motor's
  // ground report through it.
  CharacterMotor* motor = nullptr;
  // Written by the scene before each step and read in UpdateVelocity during that step.
  Vector3 desired;
  // Leaves the rotation as it is, so racers keep facing the way they started while they weave
  // sideways.
  void UpdateRotation(Quaternion&, float) override {}
  void UpdateVelocity(Vector3& v, float dt) override {
    const CharacterGroundingReport& ground = motor->GroundingStatus();
    if (ground.isStableOnGround) {
      const Vector3 n = ground.groundNormal;
      // Turns the current velocity along the ground and gives it back its old speed, so a change
      // of slope alone does not slow the racer.
      v = motor->GetDirectionTangentToSurface(v, n) * v.Magnitude();
      const Vector3 target = motor->GetDirectionTangentToSurface(desired, n) * desired.Magnitude();
      // Exponential easing: with dt = 0.02 the factor is 1 - exp(-0.3), about 0.26, so each step
      // closes about a quarter of the gap. This form gives the same easing over a given time
      // whatever the step length.
      v = Vector3::Lerp(v, target, 1.0f - std::exp(-15.0f * dt));
    } else {
      // The desired velocity is ignored in the air: sideways and forward speed carry over, and
      // each step adds -30 * 0.02 = -0.6 to the vertical speed.
      v += Vector3(0.0f, kGravity, 0.0f) * dt;
    }
  }
};

// Members are destroyed in reverse order, so the motors go before the system and the world they
// were created in. Keep the world declared first.
struct MotorScene {
  PhysicsWorld world;
  MotorSystem system;
  std::vector<std::unique_ptr<CharacterMotor>> motors;
  std::vector<BenchController> controllers;
  int step = 0;

  explicit MotorScene(int racers)
      : world(PhysicsWorldSettings{{0.0f, kGravity, 0.0f}, true, 2048}), system(racers) {
    const SceneData& d = Scene();
    HeightfieldShape grid{d.heights, SceneData::kSamplesX, SceneData::kSamplesZ, d.size};
    world.CreateTerrainCollider(grid, d.corner, kTerrainLayer);
    for (const auto& b : d.boxes) {
      ColliderDesc desc;
      desc.shape = BoxShape{b.halfExtents};
      desc.pose = {b.center, b.rotation};
      desc.layer = kObstacleLayer;
      world.CreateCollider(desc);
    }
    // Sized once before the loop, because each motor is given the address of its controller.
    // Growing the vector later would move the controllers and leave those pointers dangling.
    controllers.resize(static_cast<std::size_t>(racers));
    CharacterMotorSettings settings;
    settings.layer = kRacerLayer;
    settings.collidableLayers = kMotorMask;
    for (int i = 0; i < racers; ++i) {
      settings.userValue = static_cast<std::uint64_t>(i);
      // Held by pointer so that a motor stays at one address while the vector grows; its
      // controller and the motor system are both given that motor.
      motors.push_back(std::make_unique<CharacterMotor>(world, settings, StartOf(i)));
      controllers[static_cast<std::size_t>(i)].motor = motors.back().get();
      motors.back()->SetController(&controllers[static_cast<std::size_t>(i)]);
      system.Add(*motors.back());
    }
  }

  // Sends back racers that have reached a limit, sets this step's inputs, then moves all motors
  // together. The physics world itself is not stepped here; the race benchmark does that
  // separately.
  void Step() {
    for (std::size_t i = 0; i < motors.size(); ++i) {
      if (NeedsReset(motors[i]->Position())) {
        motors[i]->SetPosition(StartOf(static_cast<int>(i)));
        // Without this a racer sent back would keep its old speed and not begin like a fresh one.
        motors[i]->SetBaseVelocity(Vector3::Zero);
      }
      controllers[i].desired = DesiredVelocity(static_cast<int>(i), step);
    }
    system.Step(kDt);
    ++step;
  }
};

// --- Bullet KCC scene ----------------------------------------------------------------------------

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }

// The same terrain as the physics world builds it by default (chunked bounding-volume-tree meshes,
// 4 x 4 chunks, same cell split), the same boxes, and one ghost-object character per racer.
struct KccScene {
  // The order of these members matters: the dispatcher takes the configuration's address, and the
  // world takes the addresses of the dispatcher, broadphase and configuration, so each must exist
  // before the next one is built.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghostCallback;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};

  // Bullet's vertex array stores pointers to the vertices and indices instead of copying them, and
  // the mesh shape points to that array. The chunk therefore keeps all four alive together.
  struct Chunk {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
  };
  std::vector<Chunk> chunks;
  std::unique_ptr<btCompoundShape> terrainShape;
  std::unique_ptr<btCollisionObject> terrain;
  // Collision objects hold plain pointers to their shapes and do not own them, so the shapes are
  // kept here for as long as the scene lives.
  std::vector<std::unique_ptr<btBoxShape>> boxShapes;
  std::vector<std::unique_ptr<btCollisionObject>> boxes;
  // One shape shared by all ghosts and controllers, since every racer has the same size.
  std::unique_ptr<btCapsuleShape> capsule;
  std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
  std::vector<std::unique_ptr<btKinematicCharacterController>> characters;
  int step = 0;

  explicit KccScene(int racers) {
    // Ghost objects learn of their overlaps only through this callback. Without it their pair
    // lists stay empty and the characters would find nothing to collide with. It is set before any
    // object is added.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
    const SceneData& d = Scene();
    const int cellsX = SceneData::kSamplesX - 1;
    const int cellsZ = SceneData::kSamplesZ - 1;
    const int n = 4;
    const float dx = d.size.x / static_cast<float>(cellsX);
    const float dz = d.size.z / static_cast<float>(cellsZ);
    terrainShape = std::make_unique<btCompoundShape>(true, n * n);
    chunks.resize(static_cast<std::size_t>(n * n));
    for (int cz = 0; cz < n; ++cz) {
      for (int cx = 0; cx < n; ++cx) {
        Chunk& c = chunks[static_cast<std::size_t>(cz * n + cx)];
        // Multiplying before dividing makes the chunks cover all cells: here 32 by 128 cells each,
        // with chunk 1 spanning x samples 32 to 64. Both end samples are included, so neighbouring
        // chunks repeat their border vertices and leave no gap.
        const int x0 = cx * cellsX / n, x1 = (cx + 1) * cellsX / n, z0 = cz * cellsZ / n,
                  z1 = (cz + 1) * cellsZ / n;
        // Vertices per row, one more than the cells: 33 for 32 cells. The index arithmetic below
        // uses it as its row stride.
        const int w = x1 - x0 + 1;
        for (int z = z0; z <= z1; ++z) {
          for (int x = x0; x <= x1; ++x) {
            const float h = d.heights[static_cast<std::size_t>(z * SceneData::kSamplesX + x)] * d.size.y;
            c.vertices.insert(c.vertices.end(), {static_cast<float>(x) * dx, h, static_cast<float>(z) * dz});
          }
        }
        for (int z = 0; z < z1 - z0; ++z) {
          for (int x = 0; x < x1 - x0; ++x) {
            // Two triangles per cell, split along the v01 to v10 diagonal and both wound to face
            // up. With w = 33 the first cell gives 0, 33, 1 and 1, 33, 34.
            const int v00 = z * w + x, v10 = v00 + 1, v01 = v00 + w, v11 = v01 + 1;
            c.indices.insert(c.indices.end(), {v00, v01, v10, v10, v01, v11});
          }
        }
        // Made only once both vectors are full, because it keeps their data pointers and further
        // growth could move the buffers.
        c.array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(c.indices.size() / 3), c.indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(c.vertices.size() / 3), c.vertices.data(), static_cast<int>(3 * sizeof(float)));
        c.shape = std::make_unique<btBvhTriangleMeshShape>(c.array.get(), true);
        // The identity transform is enough, since every chunk's vertices are already measured from
        // the terrain's corner.
        terrainShape->addChildShape(btTransform::getIdentity(), c.shape.get());
      }
    }
    terrain = std::make_unique<btCollisionObject>();
    terrain->setCollisionShape(terrainShape.get());
    terrain->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(d.corner)));
    // Static objects are masked against everything except other static ones, so the broadphase
    // makes no pairs between terrain and boxes.
    world.addCollisionObject(terrain.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    for (const auto& b : d.boxes) {
      boxShapes.push_back(std::make_unique<btBoxShape>(Bt(b.halfExtents)));
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(boxShapes.back().get());
      object->setWorldTransform(
          btTransform(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w), Bt(b.center)));
      world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      boxes.push_back(std::move(object));
    }
    capsule = std::make_unique<btCapsuleShape>(0.5f, 1.0f);  // radius 0.5, 2 tall: the motor's default
    for (int i = 0; i < racers; ++i) {
      auto ghost = std::make_unique<btPairCachingGhostObject>();
      ghost->setCollisionShape(capsule.get());
      ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
      // Bullet places a capsule by its centre, while StartOf gives its bottom, hence the 1 unit
      // added here and in the reset, and taken off again in PositionOf.
      ghost->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), Bt(StartOf(i) + Vector3(0.0f, 1.0f, 0.0f))));
      world.addCollisionObject(ghost.get(), btBroadphaseProxy::CharacterFilter,
                               btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter |
                                   btBroadphaseProxy::CharacterFilter);
      // The 0.35 is the step height, the tallest ledge the character climbs without jumping, and
      // the last argument is its up direction.
      auto character = std::make_unique<btKinematicCharacterController>(ghost.get(), capsule.get(), 0.35f,
                                                                        btVector3(0.0f, 1.0f, 0.0f));
      character->setGravity(btVector3(0.0f, kGravity, 0.0f));
      character->setMaxSlope(60.0f * Math::DegToRad);
      ghosts.push_back(std::move(ghost));
      characters.push_back(std::move(character));
    }
    // Gives the ghosts their first overlap lists; the first character step sweeps against those
    // lists.
    world.computeOverlappingPairs();
  }

  // The world holds plain pointers to these objects and is declared before them, so it is
  // destroyed after them. Removing them first keeps its destructor from touching freed objects.
  ~KccScene() {
    for (auto& g : ghosts) world.removeCollisionObject(g.get());
    for (auto& b : boxes) world.removeCollisionObject(b.get());
    world.removeCollisionObject(terrain.get());
  }

  Vector3 PositionOf(std::size_t i) const {
    const btVector3& o = ghosts[i]->getWorldTransform().getOrigin();
    return {o.x(), o.y() - 1.0f, o.z()};
  }

  // The characters' part of a step; the broadphase upkeep that Bullet's world step would do is
  // left to UpdatePairs so that it can be kept out of the character cost.
  void StepCharacters() {
    for (std::size_t i = 0; i < characters.size(); ++i) {
      if (NeedsReset(PositionOf(i)))
        characters[i]->warp(Bt(StartOf(static_cast<int>(i)) + Vector3(0.0f, 1.0f, 0.0f)));
      // Bullet takes the walk direction as the distance to move in one step, not as a velocity,
      // hence the multiplication: 15 * 0.02 = 0.3 units forward.
      characters[i]->setWalkDirection(Bt(DesiredVelocity(static_cast<int>(i), step) * kDt));
      // Called directly because a plain btCollisionWorld, unlike a dynamics world, has no list of
      // actions to run.
      characters[i]->updateAction(&world, kDt);
    }
    ++step;
  }
  // Must follow each round of StepCharacters, so the next round sweeps against what is near the
  // characters' new positions.
  void UpdatePairs() { world.computeOverlappingPairs(); }
};

// --- benchmarks ----------------------------------------------------------------------------------

constexpr int kWarmupSteps = 100;

void BM_MotorStep(benchmark::State& state) {
  const int racers = static_cast<int>(state.range(0));
  MotorScene scene(racers);
  // 100 steps are 2 simulated seconds, enough for the 0.3 unit drop to the ground and for
  // first-use allocations to happen before the count starts.
  for (int i = 0; i < kWarmupSteps; ++i) scene.Step();
  int grounded = 0;
  long long samples = 0;
  const long long allocationsBefore = AllAllocations();
  for (auto _ : state) {
    scene.Step();
  }
  const long long allocations = AllAllocations() - allocationsBefore;
  for (const auto& m : scene.motors) {
    // Read once, after the last step. A low share tells that the racers were mostly falling, so
    // the time would not stand for running on the ground.
    grounded += m->GroundingStatus().isStableOnGround ? 1 : 0;
    ++samples;
  }
  state.counters["racers"] = racers;
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["grounded_at_end"] = static_cast<double>(grounded) / static_cast<double>(samples);
}
BENCHMARK(BM_MotorStep)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_BulletKccStep(benchmark::State& state) {
  const int racers = static_cast<int>(state.range(0));
  KccScene scene(racers);
  for (int i = 0; i < kWarmupSteps; ++i) {
    scene.StepCharacters();
    scene.UpdatePairs();
  }
  for (auto _ : state) {
    scene.StepCharacters();
    // Pair upkeep is still done every step but is not timed, so the figure covers the characters
    // alone.
    state.PauseTiming();
    scene.UpdatePairs();
    state.ResumeTiming();
  }
  int grounded = 0;
  for (const auto& c : scene.characters) grounded += c->onGround() ? 1 : 0;
  state.counters["racers"] = racers;
  state.counters["grounded_at_end"] = static_cast<double>(grounded) / static_cast<double>(racers);
}
BENCHMARK(BM_BulletKccStep)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

// One physics step of a race: every racer's AI probes (four 20-unit sphere casts that leave the
// terrain out, and a downward ground ray), the motors, and the world's own step.
void BM_RacePhysicsStep(benchmark::State& state) {
  const int racers = static_cast<int>(state.range(0));
  MotorScene scene(racers);
  for (int i = 0; i < kWarmupSteps; ++i) scene.Step();
  // A fixed buffer reused by every cast, so collecting hits needs no allocation in the benchmark
  // itself.
  std::array<QueryHit, 8> hits{};
  long long hitCount = 0;
  auto stepOnce = [&] {
    for (const auto& motor : scene.motors) {
      // One unit above the capsule's bottom, which is its middle.
      const Vector3 origin = motor->Position() + motor->CharacterUp();
      const QueryFilter probe{kProbeMask, TriggerQuery::Ignore, motor->Capsule()};
      const Vector3 forward = motor->CharacterForward();
      // Level forward, the racer's own forward, and two directions turned about 27 degrees to
      // either side (an offset of 0.5 for 1 forward). The side vectors are about 1.12 long before
      // they are normalized.
      const Vector3 directions[4] = {Vector3::ProjectOnPlane(forward, Vector3::Up).Normalized(), forward,
                                     (motor->Rotation() * Vector3(-0.5f, 0.0f, 1.0f)).Normalized(),
                                     (motor->Rotation() * Vector3(0.5f, 0.0f, 1.0f)).Normalized()};
      for (const Vector3& direction : directions) {
        hitCount += scene.world.SphereCastAll(origin, 0.25f, direction, hits, 20.0f, probe).count;
      }
      QueryHit ground;
      hitCount += scene.world.Raycast(origin, Vector3::Down, ground, 10.0f,
                                      {1u << kTerrainLayer, TriggerQuery::Ignore, motor->Capsule()});
    }
    // The probes have just run against the positions left by the previous step; only now do the
    // motors move, and the world steps last.
    scene.Step();
    scene.world.Step(kDt);
  };
  // The warm-up above moved only the motors. These rounds let the probes and the world's step make
  // their first-use allocations before counting begins.
  for (int i = 0; i < 10; ++i) stepOnce();
  const long long allocationsBefore = AllAllocations();
  for (auto _ : state) stepOnce();
  const long long allocations = AllAllocations() - allocationsBefore;
  // Keeps the hit count observable, so the compiler cannot treat the query results as unused.
  benchmark::DoNotOptimize(hitCount);
  state.counters["racers"] = racers;
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RacePhysicsStep)->Arg(8)->Unit(benchmark::kMicrosecond);

// The racers as the game has them: KinematicCharacterMotor components stepped by the engine's frame
// loop (one physics step per frame: transform sync, the motors, the world's step and its contacts).
class ComponentController final : public ICharacterController {
 public:
  // The same movement rules as BenchController, reached through the scene component. Keep the two
  // in step, or the component and plain motor timings stop being comparable.
  KinematicCharacterMotor* motor = nullptr;
  Vector3 desired;
  void UpdateRotation(Quaternion&, float) override {}
  void UpdateVelocity(Vector3& v, float dt) override {
    const CharacterGroundingReport& ground = motor->GroundingStatus();
    if (ground.isStableOnGround) {
      const Vector3 n = ground.groundNormal;
      v = motor->GetDirectionTangentToSurface(v, n) * v.Magnitude();
      const Vector3 target = motor->GetDirectionTangentToSurface(desired, n) * desired.Magnitude();
      v = Vector3::Lerp(v, target, 1.0f - std::exp(-15.0f * dt));
    } else {
      v += Vector3(0.0f, kGravity, 0.0f) * dt;
    }
  }
};

void BM_MotorComponentFrame(benchmark::State& state) {
  const int racers = static_cast<int>(state.range(0));
  Runtime runtime;
  // Set equal to the delta passed to RunFrame, which is what makes each frame hold one physics
  // step.
  runtime.Time().fixedDeltaTime = kDt;
  PhysicsWorld& world = PhysicsScene::Get().World();
  // This world belongs to the physics scene and was not built with the benchmark's settings, so
  // its gravity is set to the value the other scenes use.
  world.SetGravity({0.0f, kGravity, 0.0f});
  const SceneData& d = Scene();
  world.CreateTerrainCollider(HeightfieldShape{d.heights, SceneData::kSamplesX, SceneData::kSamplesZ, d.size},
                              d.corner, kTerrainLayer);
  for (const auto& b : d.boxes) {
    ColliderDesc desc;
    desc.shape = BoxShape{b.halfExtents};
    desc.pose = {b.center, b.rotation};
    desc.layer = kObstacleLayer;
    world.CreateCollider(desc);
  }
  std::vector<KinematicCharacterMotor*> motors;
  // Full size from the start, because the components below are given pointers to its elements.
  std::vector<ComponentController> controllers(static_cast<std::size_t>(racers));
  for (int i = 0; i < racers; ++i) {
    SceneObject* object = SceneObject::Create("racer");
    object->SetLayer(kRacerLayer);
    object->GetTransform()->SetPosition(StartOf(i));
    auto* motor = object->AddComponent<KinematicCharacterMotor>();
    motor->SetCollidableLayers(LayerMask{kMotorMask});
    controllers[static_cast<std::size_t>(i)].motor = motor;
    motor->SetController(&controllers[static_cast<std::size_t>(i)]);
    motors.push_back(motor);
  }
  int step = 0;
  // The same resets and inputs as MotorScene::Step, but the motors are moved by the engine's frame
  // loop instead of a direct call.
  auto frame = [&] {
    for (std::size_t i = 0; i < motors.size(); ++i) {
      if (NeedsReset(motors[i]->Position())) {
        motors[i]->SetPosition(StartOf(static_cast<int>(i)));
        motors[i]->SetBaseVelocity(Vector3::Zero);
      }
      controllers[i].desired = DesiredVelocity(static_cast<int>(i), step);
    }
    runtime.RunFrame(kDt);
    ++step;
  };
  for (int i = 0; i < kWarmupSteps; ++i) frame();
  const long long allocationsBefore = AllAllocations();
  for (auto _ : state) frame();
  const long long allocations = AllAllocations() - allocationsBefore;
  int grounded = 0;
  for (const auto* m : motors) grounded += m->GroundingStatus().isStableOnGround ? 1 : 0;
  state.counters["racers"] = racers;
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["grounded_at_end"] = static_cast<double>(grounded) / static_cast<double>(racers);
}
BENCHMARK(BM_MotorComponentFrame)->Arg(8)->Unit(benchmark::kMicrosecond);

// --- summary against the targets -----------------------------------------------------------------

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  struct Result {
    double microseconds = 0.0;  // per iteration (one step)
    std::map<std::string, double> counters;
  };
  // Keyed by the full benchmark name with its argument, such as BM_MotorStep/64, which is how
  // PrintSummary looks results up.
  std::map<std::string, Result> results;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Leaves out aggregate rows such as means, and failed runs. If a name comes up again, the
      // later run replaces the earlier one.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      Result r;
      r.microseconds = run.GetAdjustedRealTime();  // unit: microseconds, as registered
      for (const auto& [name, counter] : run.counters) r.counters[name] = counter.value;
      results[run.benchmark_name()] = r;
    }
  }

  void PrintSummary() const {
    std::printf(
        "\nCharacter motor vs btKinematicCharacterController (per character step, same scene and inputs)\n");
    std::printf("%8s %14s %14s %8s %14s\n", "racers", "motor us", "bullet us", "ratio", "motor allocs");
    bool ratioOk = true;
    bool allocOk = true;
    // Negative means the 8-racer size was not measured, and its target line is then left out.
    double motorAt8 = -1.0;
    // These sizes must match the arguments both benchmarks are registered with, since the names
    // are built from them.
    for (int racers : {8, 64, 512}) {
      const auto motor = results.find("BM_MotorStep/" + std::to_string(racers));
      const auto bullet = results.find("BM_BulletKccStep/" + std::to_string(racers));
      // A size is compared only when both sides ran; a command-line filter can leave one out.
      if (motor == results.end() || bullet == results.end()) continue;
      // One iteration moves all racers, so the time is shared out: 320 us for 64 racers would
      // print as 5.00.
      const double ours = motor->second.microseconds / racers;
      const double theirs = bullet->second.microseconds / racers;
      // The key must match the counter name set in the benchmark, because at() throws when it is
      // absent.
      const double allocs = motor->second.counters.at("allocs_per_step");
      if (racers == 8) motorAt8 = ours;
      ratioOk = ratioOk && ours <= theirs;
      // An exact comparison works here: no allocations gives exactly 0, and a single one in the
      // whole run gives a value above it.
      allocOk = allocOk && allocs == 0.0;
      std::printf("%8d %14.2f %14.2f %8.3f %14.3f\n", racers, ours, theirs, ours / theirs, allocs);
    }
    std::printf("\nTargets\n");
    if (motorAt8 >= 0.0) {
      std::printf("  motor step, 8 racers on terrain with obstacles: %.2f us per racer (target <= 15): %s\n",
                  motorAt8, motorAt8 <= 15.0 ? "met" : "MISSED");
    }
    std::printf("  motor / Bullet KCC per-character ratio <= 1 at every size: %s\n",
                ratioOk ? "met" : "MISSED");
    std::printf("  heap allocations per steady motor step = 0: %s\n", allocOk ? "met" : "MISSED");
    const auto frame = results.find("BM_MotorComponentFrame/8");
    if (frame != results.end()) {
      std::printf(
          "  engine frame, 8 racer components (sync, motors, world step): %.2f us per racer; "
          "allocations per frame %.3f\n",
          frame->second.microseconds / 8.0, frame->second.counters.at("allocs_per_step"));
    }
    const auto race = results.find("BM_RacePhysicsStep/8");
    if (race != results.end()) {
      // Not divided by the racers: this target is for the whole step of all 8.
      const double us = race->second.microseconds;
      std::printf(
          "  physics step, 8 racers with 4 sphere casts + 1 ray each: %.1f us (target <= 200): %s; "
          "allocations per step %.3f\n",
          us, us <= 200.0 ? "met" : "MISSED", race->second.counters.at("allocs_per_step"));
    }
  }
};

}  // namespace
}  // namespace Engine

// Written out instead of using BENCHMARK_MAIN so that the run can be given the reporter that
// gathers results for the summary.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has already removed the flags it knows, so anything left over is a mistyped option
  // and stops the run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Engine::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Must come after the run, which fills the results. Missed targets are only printed; the exit
  // code stays 0.
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
