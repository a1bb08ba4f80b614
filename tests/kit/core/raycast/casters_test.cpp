/*
 * Checks what the ray, box and sphere casters find in a small physics scene, and how the closest
 * of several hits is chosen. The scene tests place boxes and a caster, then call GetImmediate,
 * which fills the task's hit buffer without a queue or a frame. The task carries the mask, the
 * trigger setting and the buffer size, while the caster supplies position, rotation and reach.
 * Hits are compared by object name, in order. The closest-hit tests need no scene and write
 * distances and points straight into a task.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/raycast/box_cast_controller.h"
#include "kit/core/raycast/raycast_controller.h"
#include "kit/core/raycast/sphere_cast_controller.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/physics_scene.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::LayerMask;
using Engine::SceneObject;
using Engine::Vector3;

// Two separate layers, so that a mask can pick one group of boxes and miss the other.
constexpr int kObstacles = 3;
constexpr int kZones = 4;

class CasterTest : public ::testing::Test {
 protected:
  SceneObject* Box(const char* name, Vector3 position, int layer = kObstacles, bool trigger = false) {
    auto* object = SceneObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform()->SetPosition(position);
    auto* box = object->AddComponent<Engine::BoxCollider>();
    box->SetTrigger(trigger);
    return object;
  }
  template <class C>
  C* Caster(Vector3 position, Vector3 euler = {}) {
    auto* object = SceneObject::Create("caster");
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetEulerAngles(euler);
    return object->AddComponent<C>();
  }
  // Reads up to hitCount and not to the end of hits, because the buffer is sized for the maximum
  // and its remaining slots hold no result.
  static std::vector<std::string> Names(const RaycastTask& task) {
    std::vector<std::string> names;
    for (int i = 0; i < task.hitCount; ++i)
      names.push_back(task.hits[i].collider->GetSceneObject()->GetName());
    return names;
  }

  Engine::Runtime runtime;
};

struct RayCase {
  const char* name;
  int maxHits;
  LayerMask mask;
  float maxDistance;
  std::vector<std::string> expected;
};

class RayCaster : public CasterTest, public ::testing::WithParamInterface<RayCase> {};

// The last box lies behind the caster at z = -5, so a ray along positive z must not report it,
// whatever the mask.
TEST_P(RayCaster, CastsAlongForwardWithTheTasksMaskIntoItsBuffer) {
  const RayCase& c = GetParam();
  Box("near", {0, 0, 5});
  Box("zone", {0, 0, 7}, kZones);
  Box("far", {0, 0, 10});
  Box("beside", {0, 0, -5});
  auto* caster = Caster<RaycastController>({0, 0, 0});
  caster->maxDistance = c.maxDistance;
  RaycastTask task(c.maxHits, false, c.mask);
  caster->GetImmediate(task);
  EXPECT_EQ(c.expected, Names(task));
}

// The distance case allows every layer, so reach alone decides: the box at 5 lies within 6, the
// one at 7 does not. A default-constructed mask contains no layers and therefore finds nothing.
INSTANTIATE_TEST_SUITE_P(
    RaycastScheduling, RayCaster,
    ::testing::Values(RayCase{"NearestFirst", 4, LayerMask::Of(kObstacles), 100.0f, {"near", "far"}},
                      RayCase{"BufferBoundsTheHits", 1, LayerMask::Of(kObstacles), 100.0f, {"near"}},
                      RayCase{"EmptyBufferFindsNothing", 0, LayerMask::Everything(), 100.0f, {}},
                      RayCase{"MaskSelectsLayers", 4, LayerMask::Of(kZones), 100.0f, {"zone"}},
                      RayCase{"MaxDistanceStopsTheRay", 4, LayerMask::Everything(), 6.0f, {"near"}},
                      RayCase{"DefaultMaskSeesNothing", 4, LayerMask{}, 100.0f, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A turn of 90 degrees about y swings forward from positive z to positive x, so the box at x = 5
// is hit and the one at z = 5 is missed.
TEST_F(CasterTest, RayFollowsTheCastersRotation) {
  Box("ahead", {0, 0, 5});
  Box("right", {5, 0, 0});
  auto* caster = Caster<RaycastController>({0, 0, 0}, {0, 90, 0});
  RaycastTask task(4, false, LayerMask::Everything());
  caster->GetImmediate(task);
  EXPECT_EQ((std::vector<std::string>{"right"}), Names(task));
}

// The cast runs along positive x because of the rotation. If the direction field were used,
// neither expected box would be reached. The two tasks differ in their trigger setting alone: the
// box at x = 3 is skipped by the first and comes before the solid one in the second.
TEST_F(CasterTest, BoxCastIsOrientedLikeTheCasterAndHonoursHitTriggers) {
  Box("solid", {5, 0, 0});
  Box("trigger", {3, 0, 0}, kObstacles, true);
  Box("ahead", {0, 0, 5});
  auto* caster = Caster<BoxCastController>({0, 0, 0}, {0, 90, 0});
  caster->extends = {0.25f, 0.25f, 0.25f};
  caster->distance = 10.0f;
  caster->direction = {0, 0, -1};  // kept, not used

  RaycastTask ignoring(4, false, LayerMask::Everything());
  caster->GetImmediate(ignoring);
  EXPECT_EQ((std::vector<std::string>{"solid"}), Names(ignoring));
  RaycastTask including(4, true, LayerMask::Everything());
  caster->GetImmediate(including);
  EXPECT_EQ((std::vector<std::string>{"trigger", "solid"}), Names(including));
}

// The sphere does not travel, so the box 3 units up stays out of reach. The trigger is as near as
// the touched box and is left out even though the task asks for triggers.
TEST_F(CasterTest, SphereCastReportsWhatTheSphereTouchesAtDistanceZero) {
  Box("touched", {0.8f, 0, 0});
  Box("trigger", {-0.8f, 0, 0}, kObstacles, true);
  Box("above", {0, 3, 0});
  auto* caster = Caster<SphereCastController>({0, 0, 0});
  caster->radius = 0.5f;
  RaycastTask task(4, true, LayerMask::Everything());
  caster->GetImmediate(task);
  ASSERT_EQ((std::vector<std::string>{"touched"}), Names(task));
  EXPECT_EQ(0.0f, task.hits[0].distance);
}

// A distance of 0 marks a hit that overlapped the start of the cast. Its real distance is measured
// from the origin to its point.
struct ClosestCase {
  const char* name;
  std::vector<float> distances;
  std::vector<Vector3> points;
  int hitCount;
  int expected;
};

class Closest : public ::testing::TestWithParam<ClosestCase> {};

TEST_P(Closest, PicksTheNearestHitCountingStartOverlapsByTheirPoint) {
  const ClosestCase& c = GetParam();
  RaycastTask task(static_cast<int>(c.distances.size()));
  for (std::size_t i = 0; i < c.distances.size(); ++i) {
    task.hits[i].distance = c.distances[i];
    task.hits[i].point = c.points[i];
  }
  task.hitCount = c.hitCount;
  const Vector3 from{1, 0, 0};
  EXPECT_EQ(c.expected, RaycastControllerBase::GetClosest(from, task));
  // The overload that takes a count and a buffer must agree with the one that takes a task.
  EXPECT_EQ(c.expected, RaycastControllerBase::GetClosest(from, c.hitCount, task.hits));
}

// Distances are measured from (1, 0, 0). In the first case the overlap at (1, 2, 0) counts as 2
// and ties with the last hit, so index 1 wins as the earlier. In the third, the point (1, 0, 1)
// counts as 1 and beats 1.5. With no hits the result is still 0, which is also a valid index, so a
// caller must check the hit count first.
INSTANTIATE_TEST_SUITE_P(
    RaycastScheduling, Closest,
    ::testing::Values(
        ClosestCase{
            "OverlapCountsAtPointDistanceAndTiesKeepTheEarlier", {5, 0, 2}, {{}, {1, 2, 0}, {}}, 3, 1},
        ClosestCase{"EqualDistancesKeepTheFirst", {3, 3}, {{}, {}}, 2, 0},
        ClosestCase{"OverlapNearerThanEveryCast", {4, 1.5f, 0}, {{}, {}, {1, 0, 1}}, 3, 2},
        ClosestCase{"OnlyCountedHitsTakePart", {4, 1}, {{}, {}}, 1, 0}, ClosestCase{"NoHits", {}, {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tellwick::Kit::Core
