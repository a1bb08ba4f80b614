// Queries in a row near one spot share one broadphase walk. They must report exactly what each
// query finds walking the physics library's broadphase itself, whatever moved, appeared or vanished
// in between: two worlds built alike, one sharing and one not, answer the same random queries.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "physics_test_util.h"
#include "platform/physics/physics_world.h"

namespace Engine {
namespace {

using PhysicsTest::AddBox;

// A small xorshift generator, so a run repeats exactly from its seed. The state must not start at
// zero: shifts and xors of zero give zero, and every later draw would be zero too.
struct Rng {
  std::uint32_t state;
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Keeps the low 24 bits, which a float holds exactly, and divides by the largest such value, so
  // both 0 and 1 can come out and Range can return either of its ends.
  float Unit() { return static_cast<float>(Next() & 0xffffff) / 16777215.0f; }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  // The result is 0 to n - 1, so n must be above zero; callers check that a list has entries
  // before drawing an index into it.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  // Offsets each axis on its own, so the point lies in a cube of half side r, and its corners are
  // farther than r from c.
  Vector3 Near(Vector3 c, float r) { return c + Vector3(Range(-r, r), Range(-r, r), Range(-r, r)); }
  // The vector is not normalized, and its y range is halved to favour level directions along the
  // terrain. Anything no longer than 0.01 (squared, 1e-4) gives way to Forward, so a query never
  // gets a direction close to zero.
  Vector3 Direction() {
    const Vector3 d(Range(-1, 1), Range(-0.5f, 0.5f), Range(-1, 1));
    return d.SqrMagnitude() > 1e-4f ? d : Vector3::Forward;
  }
};

std::string Describe(const QueryHit& h) {
  return "collider " + std::to_string(h.collider.index) + " distance " + std::to_string(h.distance);
}

// Distances, points and normals are compared without tolerance, since sharing may change how
// candidates are found but not one bit of the answer. Hits are paired by index, so their order
// must agree as well.
void ExpectSameHits(std::span<const QueryHit> shared, std::span<const QueryHit> reference, HitCount a,
                    HitCount b, const std::string& what) {
  // The loop below indexes both spans by a.count, so unequal counts must stop here. The ASSERT
  // leaves only this function; the calling Query carries on.
  ASSERT_EQ(a.count, b.count) << what;
  EXPECT_EQ(a.overflow, b.overflow) << what;
  for (int i = 0; i < a.count; ++i) {
    const QueryHit& x = shared[static_cast<std::size_t>(i)];
    const QueryHit& y = reference[static_cast<std::size_t>(i)];
    EXPECT_EQ(x.collider, y.collider) << what << ": " << Describe(x) << " vs " << Describe(y);
    EXPECT_EQ(x.userValue, y.userValue) << what;
    EXPECT_EQ(x.distance, y.distance) << what << ": " << Describe(x);
    EXPECT_EQ(x.fraction, y.fraction) << what;
    EXPECT_TRUE(Vector3::ExactlyEquals(x.point, y.point)) << what;
    EXPECT_TRUE(Vector3::ExactlyEquals(x.normal, y.normal)) << what;
  }
}

// The same scene in two worlds; every change goes to both, so handles match.
class Twins {
 public:
  Twins() : _reference(ReferenceSettings()) {}

  // Only the reference world switches sharing off; _shared is built with the default settings.
  static PhysicsWorldSettings ReferenceSettings() {
    PhysicsWorldSettings s;
    s.shareQueryCandidates = false;
    return s;
  }

  // Applies one change to both worlds and returns the result from _shared. That single handle is
  // then used with either world, which works only while both have seen the same creations and
  // destructions in the same order. Since fn runs twice, random values must be drawn before the
  // call, or the twins would drift apart.
  template <class Fn>
  auto Both(Fn&& fn) {
    fn(_reference);
    return fn(_shared);
  }

  // Draws one random query, puts it to both worlds and compares the answers. Every random argument
  // is drawn once into a local or shared by both calls, so the two worlds get identical input. The
  // kind and round go into the failure text.
  void Query(Rng& rng, Vector3 origin, int round) {
    // Change hands out layers 0 to 3 and the test puts the terrain on layer 3. The second mask
    // covers layers 0 to 2 and so leaves the terrain out; the third covers layers 1 and 3 and
    // keeps it.
    static constexpr std::array<std::uint32_t, 3> kMasks{kAllLayers, 0b0111u, 0b1010u};
    QueryFilter filter;
    filter.layerMask = kMasks[static_cast<std::size_t>(rng.Below(3))];
    filter.triggers = rng.Below(2) ? TriggerQuery::Ignore : TriggerQuery::Include;
    filter.skipStartOverlaps = rng.Below(4) == 0;
    if (!_handles.empty() && rng.Below(3) == 0)
      filter.ignore = _handles[static_cast<std::size_t>(rng.Below(static_cast<int>(_handles.size())))];
    const Vector3 dir = rng.Direction();
    const float distance = rng.Below(8) == 0 ? Math::Infinity : rng.Range(0.0f, 25.0f);
    const Pose pose{origin, Quaternion::AngleAxis(rng.Range(0, 360), Vector3(0.3f, 1, 0.2f).Normalized())};
    const int kind = rng.Below(9);
    const std::string what = "round " + std::to_string(round) + " kind " + std::to_string(kind);
    // The buffers are kept short so that crowded spots overflow them, which puts the overflow
    // count and the choice of kept results under comparison too.
    std::array<QueryHit, 4> a{}, b{};
    std::array<ColliderHandle, 6> ca{}, cb{};
    HitCount na, nb;
    // Turns the yes or no of a single-hit query into a HitCount, so it can go through the same
    // comparison as the others. A miss becomes a count of 0, and the hit slot is then not read.
    auto single = [&](bool hitA, bool hitB) {
      na = {hitA ? 1 : 0, 0};
      nb = {hitB ? 1 : 0, 0};
    };
    switch (kind) {
      case 0:
        single(_shared.Raycast(origin, dir, a[0], distance, filter),
               _reference.Raycast(origin, dir, b[0], distance, filter));
        break;
      case 1:
        na = _shared.RaycastAll(origin, dir, a, distance, filter);
        nb = _reference.RaycastAll(origin, dir, b, distance, filter);
        break;
      case 2:
        single(_shared.SphereCast(origin, 0.4f, dir, a[0], distance, filter),
               _reference.SphereCast(origin, 0.4f, dir, b[0], distance, filter));
        break;
      case 3:
        na = _shared.SphereCastAll(origin, 0.25f, dir, a, distance, filter);
        nb = _reference.SphereCastAll(origin, 0.25f, dir, b, distance, filter);
        break;
      case 4:
        na = _shared.BoxCastAll(origin, {0.5f, 0.3f, 0.8f}, pose.rotation, dir, a, distance, filter);
        nb = _reference.BoxCastAll(origin, {0.5f, 0.3f, 0.8f}, pose.rotation, dir, b, distance, filter);
        break;
      case 5: {
        const Vector3 to = origin + dir * rng.Range(0.0f, 2.0f);
        na = _shared.CapsuleSweepAll({0.5f, 2.0f}, pose, to, a, filter);
        nb = _reference.CapsuleSweepAll({0.5f, 2.0f}, pose, to, b, filter);
        break;
      }
      case 6: {
        const float radius = rng.Range(0.2f, 3.0f);
        na = _shared.OverlapSphere(origin, radius, ca, filter);
        nb = _reference.OverlapSphere(origin, radius, cb, filter);
        break;
      }
      case 7:
        na = _shared.OverlapCapsule({0.5f, 2.0f}, pose, ca, filter);
        nb = _reference.OverlapCapsule({0.5f, 2.0f}, pose, cb, filter);
        break;
      default: {
        const Vector3 half(rng.Range(0.1f, 4.0f), rng.Range(0.1f, 4.0f), rng.Range(0.1f, 4.0f));
        const bool terrainOnly = rng.Below(2);
        na = terrainOnly ? _shared.OverlapHeightfields(origin - half, origin + half, ca, filter)
                         : _shared.OverlapBounds(origin - half, origin + half, ca, filter);
        nb = terrainOnly ? _reference.OverlapHeightfields(origin - half, origin + half, cb, filter)
                         : _reference.OverlapBounds(origin - half, origin + half, cb, filter);
        break;
      }
    }
    // Kinds 6 and up are overlaps, which fill the handle arrays ca and cb; the lower kinds fill
    // the hit arrays a and b. The split has to follow the numbering of the switch above.
    if (kind >= 6) {
      ASSERT_EQ(na.count, nb.count) << what;
      EXPECT_EQ(na.overflow, nb.overflow) << what;
      for (int i = 0; i < na.count; ++i)
        EXPECT_EQ(ca[static_cast<std::size_t>(i)], cb[static_cast<std::size_t>(i)]) << what;
    } else {
      ExpectSameHits(a, b, na, nb, what);
    }
    hits += na.count;
  }

  // Something in the scene changes near the spot the queries ask about.
  void Change(Rng& rng, Vector3 near) {
    const int kind = rng.Below(6);
    if (kind == 0 || _handles.empty()) {
      ColliderDesc desc;
      desc.shape = rng.Below(2)
                       ? ColliderShape{BoxShape{{rng.Range(0.2f, 1.5f), 0.5f, rng.Range(0.2f, 1.5f)}}}
                       : ColliderShape{SphereShape{rng.Range(0.2f, 1.0f)}};
      desc.pose.position = rng.Near(near, 8.0f);
      desc.layer = rng.Below(4);
      desc.isTrigger = rng.Below(5) == 0;
      desc.userValue = rng.Next();
      _handles.push_back(Both([&](PhysicsWorld& w) { return w.CreateCollider(desc); }));
      return;
    }
    const std::size_t at = static_cast<std::size_t>(rng.Below(static_cast<int>(_handles.size())));
    const ColliderHandle h = _handles[at];
    switch (kind) {
      case 1:
      case 2: {
        const Pose pose{rng.Near(near, 6.0f), Quaternion::AngleAxis(rng.Range(0, 360), Vector3::Up)};
        Both([&](PhysicsWorld& w) { return (w.SetPose(h, pose), 0); });
        break;
      }
      case 3:
        Both([&](PhysicsWorld& w) { return (w.DestroyCollider(h), 0); });
        // The handle leaves the list along with its collider, so later changes and the ignore
        // filter pick only from colliders that still exist.
        _handles.erase(_handles.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      case 4: {
        const bool enabled = rng.Below(2);
        Both([&](PhysicsWorld& w) { return (w.SetEnabled(h, enabled), 0); });
        break;
      }
      default: {
        const int layer = rng.Below(4);
        Both([&](PhysicsWorld& w) { return (w.SetLayer(h, layer), 0); });
        break;
      }
    }
  }

  void Step() {
    Both([](PhysicsWorld& w) { return (w.Step(1.0f / 60.0f), 0); });
  }

  // Lets the test add colliders it made through Both, which Change may then move, disable or
  // destroy and Query may ignore.
  std::vector<ColliderHandle>& Handles() { return _handles; }
  int hits = 0;

 private:
  PhysicsWorld _shared;
  PhysicsWorld _reference;
  std::vector<ColliderHandle> _handles;
};

class SharedCandidates : public testing::TestWithParam<TerrainCollision> {};

TEST_P(SharedCandidates, ReportWhatEachQueryFindsOnItsOwn) {
  Twins twins;
  // The seed depends on the terrain kind, so each kind runs its own sequence of scenes and
  // queries.
  Rng rng{12345u + static_cast<std::uint32_t>(GetParam())};
  const std::vector<float> heights = PhysicsTest::BumpyHeights(33, 33);
  // The grid spans -32 to 32 in x and z. Query spots stay within 24 of the centre, so they lie
  // over the terrain with room for the casts to spread.
  twins.Both([&](PhysicsWorld& w) {
    return w.CreateTerrainCollider({heights, 33, 33, {64, 4, 64}, GetParam(), 4}, {-32, -2, -32}, 3);
  });
  for (int i = 0; i < 80; ++i)
    twins.Change(rng, Vector3(0, 1, 0) + Vector3(rng.Range(-24, 24), 0, rng.Range(-24, 24)));
  // Falling bodies, so steps move things through the queried spots.
  for (int i = 0; i < 6; ++i) {
    const Vector3 at(rng.Range(-20, 20), 6, rng.Range(-20, 20));
    twins.Handles().push_back(twins.Both(
        [&](PhysicsWorld& w) { return PhysicsTest::AddSphere(w, at, 0.5f, BodyType::Simulated, 2); }));
  }
  for (int round = 0; round < 400; ++round) {
    const Vector3 origin(rng.Range(-24, 24), rng.Range(-1, 3), rng.Range(-24, 24));
    // A burst from one spot, as a racer's probes are, sometimes with a change in between.
    for (int q = 0; q < 4; ++q) {
      twins.Query(rng, origin, round);
      // The change lands within 8 units of the spot on each axis, so the next query of the burst
      // has to notice it rather than answer from what the previous one gathered.
      if (rng.Below(5) == 0) twins.Change(rng, origin);
    }
    if (rng.Below(3) == 0) twins.Step();
  }
  EXPECT_GT(twins.hits, 400);  // the queries met things, so the comparison says something
}

INSTANTIATE_TEST_SUITE_P(Terrains, SharedCandidates,
                         testing::Values(TerrainCollision::Heightfield, TerrainCollision::ChunkedMesh));

// The cases the shared walk must not miss, each right after a query from the same spot.
TEST(SharedCandidatesAfterAChange, SeeBodiesThatCameGoneOrMoved) {
  // One world is enough here, as each expected answer is known. Every step repeats the same cast,
  // 20 units along +z, so the only thing that differs from the query before is the change just
  // made.
  PhysicsWorld world;
  const Vector3 origin(0, 1, 0);
  QueryHit hit;
  ASSERT_FALSE(world.SphereCast(origin, 0.25f, Vector3::Forward, hit, 20.0f));
  const ColliderHandle box = AddBox(world, {0, 1, 10}, {1, 1, 1});
  ASSERT_TRUE(world.SphereCast(origin, 0.25f, Vector3::Forward, hit, 20.0f)) << "a new body";
  EXPECT_EQ(hit.collider, box);
  world.SetPosition(box, {0, 1, 100});
  EXPECT_FALSE(world.SphereCast(origin, 0.25f, Vector3::Forward, hit, 20.0f)) << "a body moved away";
  const ColliderHandle far = AddBox(world, {50, 1, 5}, {1, 1, 1});
  // This miss matters: it makes a query from the spot while the second box is 50 units to the
  // side, so the move that follows brings in a body the last query had no reason to consider.
  ASSERT_FALSE(world.SphereCast(origin, 0.25f, Vector3::Forward, hit, 20.0f));
  world.SetPosition(far, {0, 1, 5});
  ASSERT_TRUE(world.SphereCast(origin, 0.25f, Vector3::Forward, hit, 20.0f)) << "a body moved in from afar";
  EXPECT_EQ(hit.collider, far);
  world.SetEnabled(far, false);
  EXPECT_FALSE(world.SphereCast(origin, 0.25f, Vector3::Forward, hit, 20.0f)) << "a disabled body";
  world.SetEnabled(far, true);
  EXPECT_TRUE(world.SphereCast(origin, 0.25f, Vector3::Forward, hit, 20.0f)) << "enabled again";
  // The first box still exists at z = 100, out of the cast's reach, so this last miss can only
  // come from the destruction.
  world.DestroyCollider(far);
  EXPECT_FALSE(world.SphereCast(origin, 0.25f, Vector3::Forward, hit, 20.0f)) << "a destroyed body";
}

}  // namespace
}  // namespace Engine
