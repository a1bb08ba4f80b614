#include "platform/character/capsule_mover.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/physics/physics_world.h"

namespace Engine {
namespace {

constexpr float kSkin = 0.08f;
constexpr float kTolerance = 0.02f;

ColliderHandle Box(PhysicsWorld& world, Vector3 center, Vector3 halfExtents,
                   Quaternion rotation = Quaternion::Identity, bool trigger = false) {
  ColliderDesc desc;
  desc.shape = BoxShape{halfExtents};
  desc.pose = {center, rotation};
  desc.isTrigger = trigger;
  return world.CreateCollider(desc);
}

// Top face at y = 0.
void Floor(PhysicsWorld& world) { Box(world, {0.0f, -0.5f, 0.0f}, {50.0f, 0.5f, 50.0f}); }

// A face across the way at z = 3.
void Wall(PhysicsWorld& world) { Box(world, {0.0f, 0.0f, 3.5f}, {50.0f, 10.0f, 0.5f}); }

// A ramp rising along +z at the given angle, its foot at z = 2 on the floor.
void Ramp(PhysicsWorld& world, float degrees) {
  const Quaternion tilt = Quaternion::Euler(-degrees, 0.0f, 0.0f);
  // The box's top face passes through (0, 0, 2); its centre lies half a unit below that face.
  const Vector3 foot{0.0f, 0.0f, 2.0f};
  const Vector3 alongFace = tilt * Vector3::Forward;
  Box(world, foot + alongFace * 20.0f + tilt * Vector3::Down * 0.5f, {10.0f, 0.5f, 20.0f}, tilt);
}

// A ledge of the given height from z = 1.5 on.
void Ledge(PhysicsWorld& world, float height) {
  Floor(world);
  Box(world, {0.0f, height * 0.5f, 11.5f}, {10.0f, height * 0.5f, 10.0f});
}

struct MoveCase {
  const char* name;
  std::function<void(PhysicsWorld&)> build;
  Vector3 start;
  Vector3 move;
  int repeats;
  bool settleFirst;  // a move down onto the ground before, so the moves start grounded
  Vector3 min;       // where the capsule must end up
  Vector3 max;
  CollisionFlags has;     // every one of these in the last move's flags
  CollisionFlags hasNot;  // none of these
};

constexpr float kInf = 1e9f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr CollisionFlags kNone = CollisionFlags::None;
constexpr CollisionFlags kSides = CollisionFlags::Sides;
constexpr CollisionFlags kAbove = CollisionFlags::Above;
constexpr CollisionFlags kBelow = CollisionFlags::Below;
constexpr CollisionFlags kAll = kSides | kAbove | kBelow;

class CapsuleMoverTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CapsuleMoverTest, EndsWhereTheWorldLetsItWithItsFlags) {
  const MoveCase& c = GetParam();
  PhysicsWorld world;
  if (c.build) c.build(world);
  CapsuleMoverSettings settings;
  settings.skinWidth = kSkin;
  settings.stepOffset = 0.3f;
  settings.slopeLimit = 45.0f;
  // The character's own capsule stands where it starts and never blocks it.
  settings.ignore = world.CreateCollider(CharacterCapsuleDesc(
      CapsuleShape{0.5f, 2.0f}, {c.start + settings.center, Quaternion::Identity}, 0, 0));

  CapsuleMover mover(world);
  Vector3 position = c.start;
  if (c.settleFirst) mover.Move(settings, position, Vector3::Down);
  CollisionFlags flags = CollisionFlags::None;
  for (int i = 0; i < c.repeats; ++i) flags = mover.Move(settings, position, c.move);

  EXPECT_GE(position.x, c.min.x - kTolerance);
  EXPECT_GE(position.y, c.min.y - kTolerance);
  EXPECT_GE(position.z, c.min.z - kTolerance);
  EXPECT_LE(position.x, c.max.x + kTolerance);
  EXPECT_LE(position.y, c.max.y + kTolerance);
  EXPECT_LE(position.z, c.max.z + kTolerance);
  const auto bits = [](CollisionFlags f) { return static_cast<int>(f); };
  EXPECT_EQ(bits(flags) & bits(c.has), bits(c.has)) << bits(flags);
  EXPECT_EQ(bits(flags) & bits(c.hasNot), 0) << bits(flags);
  EXPECT_EQ(mover.IsGrounded(), HasFlag(flags, kBelow));
}

// The wall's face is at z = 3: a capsule of radius 0.5 stops with its skin gap before it.
constexpr float kAtWall = 3.0f - 0.5f - kSkin;
// The high ledge's face is at z = 1.5; the capsule may rest against it within its skin gap.
constexpr float kAtLedge = 1.5f - 0.5f - kSkin;

void Ceiling(PhysicsWorld& world) { Box(world, {0, 3.5f, 0}, {10, 0.5f, 10}); }
void TriggerWall(PhysicsWorld& world) { Box(world, {0, 0, 3.5f}, {5, 5, 0.5f}, Quaternion::Identity, true); }
void LowLedge(PhysicsWorld& world) { Ledge(world, 0.25f); }
void HighLedge(PhysicsWorld& world) { Ledge(world, 0.45f); }
void GentleSlope(PhysicsWorld& world) {
  Floor(world);
  Ramp(world, 30.0f);
}
void SteepSlope(PhysicsWorld& world) {
  Floor(world);
  Ramp(world, 60.0f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Moves, CapsuleMoverTest, ::testing::Values(
    //       name                                build        start           move          n  settle  min                      max                      has             hasNot
    MoveCase{"FallsFreelyPastItsOwnCollider",    nullptr,     {0, 5, 0},      {0, -1, 0},   1, false, {0, 4, 0},               {0, 4, 0},               kNone,          kAll},
    MoveCase{"LandsOnTheFloorAtTheSkinGap",      Floor,       {0, 0.5f, 0},   {0, -2, 0},   1, false, {0, kSkin, 0},           {0, kSkin, 0},           kBelow,         kSides | kAbove},
    MoveCase{"IsPushedOutOfTheFloorFirst",       Floor,       {0, -0.3f, 0},  {0, 0, 0},    1, false, {0, 0, 0},               {0, kSkin, 0},           kNone,          kAll},
    MoveCase{"StopsAtAWallHeadOn",               Wall,        {0, 0, 0},      {0, 0, 5},    1, false, {0, 0, kAtWall},         {0, 0, kAtWall},         kSides,         kAbove | kBelow},
    MoveCase{"SlidesAlongAWallItMeetsAtAnAngle", Wall,        {0, 0, 0},      {3, 0, 5},    1, false, {3, 0, kAtWall},         {3, 0, kAtWall},         kSides,         kAbove | kBelow},
    MoveCase{"StopsUnderACeiling",               Ceiling,     {0, 0, 0},      {0, 2, 0},    1, false, {0, 1 - kSkin, 0},       {0, 1 - kSkin, 0},       kAbove,         kSides | kBelow},
    MoveCase{"PassesThroughTriggers",            TriggerWall, {0, 0, 0},      {0, 0, 6},    1, false, {0, 0, 6},               {0, 0, 6},               kNone,          kAll},
    MoveCase{"RefusesABrokenMove",               Floor,       {0, 1, 0},      {kNaN, 0, 1}, 1, false, {0, 1, 0},               {0, 1, 0},               kNone,          kAll},
    MoveCase{"StepsOntoALedgeBelowTheStep",      LowLedge,    {0, kSkin, 0},  {0, -0.5f, 1}, 4, true, {0, 0.25f + kSkin, 4},   {0, 0.25f + kSkin, 4},   kBelow,         kAbove},
    MoveCase{"StopsAtALedgeAboveTheStep",        HighLedge,   {0, kSkin, 0},  {0, -0.5f, 1}, 4, true, {0, kSkin, kAtLedge},    {0, kSkin, 1.0f},        kSides | kBelow, kAbove},
    MoveCase{"ClimbsAWalkableSlope",             GentleSlope, {0, kSkin, 0},  {0, -0.5f, 1}, 8, true, {0, 2.0f, 4.5f},         {0, kInf, 8},            kBelow,         kAbove},
    MoveCase{"DoesNotClimbASlopeBeyondTheLimit", SteepSlope,  {0, kSkin, 0},  {0, -0.5f, 1}, 8, true, {0, 0, 0.5f},            {0, 0.3f, 2.0f},         kSides,         kAbove}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(CapsuleMoverDeterminismTest, SameMovesSameWorldSamePositionsBitForBit) {
  auto run = [] {
    PhysicsWorld world;
    Floor(world);
    Ramp(world, 25.0f);
    Box(world, {1.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f}, Quaternion::Euler(0, 30, 0));
    CapsuleMover mover(world);
    CapsuleMoverSettings settings;
    Vector3 position{0.2f, 0.1f, -3.0f};
    std::vector<Vector3> path;
    for (int i = 0; i < 120; ++i) {
      const float side = (i % 20 < 10) ? 0.3f : -0.3f;
      mover.Move(settings, position, {side, -0.4f, 0.35f});
      path.push_back(position);
    }
    return path;
  };
  const std::vector<Vector3> first = run();
  const std::vector<Vector3> second = run();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(Vector3::ExactlyEquals(first[i], second[i])) << "move " << i;
  }
  // The path went somewhere: up the ramp.
  EXPECT_GT(first.back().y, 1.0f);
}

}  // namespace
}  // namespace Engine
