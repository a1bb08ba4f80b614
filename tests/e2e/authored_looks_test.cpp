// The shipped looks: every mesh a template names has a material for each of its submeshes, and a
// racer's skinned body is bound to its ragdoll bodies, each body's part of the mesh where that body is.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics_scene/collider.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/renderer.h"
#include "platform/rendering/skinned_mesh_renderer.h"

namespace Mossbank::Galeway::Testing {
namespace {

// Checks shipped templates as data: the object trees are read and compared with one another, and
// no test here runs a frame. Objects flattens a template into a list through Walk, parent before
// children, and the tests pick the components they need from it. The first test takes its
// addresses from Templates, the second reads only the track sections, and the third goes through
// five fixed racers, measuring vertices against the box ShapeBounds makes of a collider. The first
// two count what they examined, so finding nothing fails them.
void Walk(const Engine::SceneObject& object, std::vector<const Engine::SceneObject*>& out) {
  out.push_back(&object);
  for (const Engine::Transform* child : object.GetTransform()->GetChildren())
    Walk(*child->GetSceneObject(), out);
}

// A null root gives an empty list, so loops over a missing template run zero times; a test that
// needs the root has to assert it itself, as the racer test does. The pointers are borrowed from
// the tree.
std::vector<const Engine::SceneObject*> Objects(const Engine::SceneObject* root) {
  std::vector<const Engine::SceneObject*> out;
  if (root) Walk(*root, out);
  return out;
}

class AuthoredLooks : public ContentFixture {
 protected:
  // Every template the course and the racers are made of.
  std::vector<std::string> Templates() {
    // The length test comes before the compare because size() - 5 is unsigned and would wrap on a
    // shorter address. "a.json" has 6 characters and is compared from position 1.
    std::vector<std::string> out;
    for (const char* folder : {"templates", "obstacles", "decor", "pickups", "track/sections"})
      for (const std::string& address : store.Addresses(folder))
        if (address.size() > 5 && address.compare(address.size() - 5, 5, ".json") == 0)
          out.push_back(address);
    return out;
  }
};

TEST_F(AuthoredLooks, EveryMeshATemplateNamesLoadsWithAMaterialForEachSubmesh) {
  int meshes = 0;
  for (const std::string& address : Templates()) {
    SCOPED_TRACE(address);
    for (const Engine::SceneObject* object : Objects(Template(address))) {
      const auto* look = object->GetComponent<Engine::Renderer>();
      if (!look || !look->mesh.Get()) continue;
      SCOPED_TRACE(object->GetName());
      const Engine::Mesh& mesh = *look->mesh.Get();
      // Without this an empty mesh would pass, since the loop below would have nothing to check.
      ASSERT_FALSE(mesh.submeshes.empty());
      ++meshes;
      // Spare materials are allowed: three for two submeshes pass, one for two ends the test
      // before the loop asks for the slot that isn't there.
      ASSERT_GE(look->materials.size(), mesh.submeshes.size());
      for (std::size_t i = 0; i < mesh.submeshes.size(); ++i) {
        // The size check only shows that the list is long enough; a slot in it can still be unset.
        EXPECT_TRUE(look->GetMaterial(static_cast<int>(i))) << "slot " << i;
        EXPECT_FALSE(mesh.submeshes[i].indices.empty()) << "submesh " << i;
      }
    }
  }
  EXPECT_GT(meshes, 0);
  EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty()) << log.Messages(Engine::LogLevel::Error).front();
}

TEST_F(AuthoredLooks, ARampsLookCoversTheSurfaceItsRacersRideOn) {
  int ramps = 0;
  for (const std::string& address : store.Addresses("track/sections")) {
    SCOPED_TRACE(address);
    for (const Engine::SceneObject* object : Objects(Template(address))) {
      const auto* surface = object->GetComponent<Engine::MeshCollider>();
      const auto* look = object->GetComponent<Engine::Renderer>();
      // Only objects with both a collider and a look are compared. The emptiness check also guards
      // the reads of vertices[0] below.
      if (!surface || !look || !look->mesh.Get() || surface->vertices.empty()) continue;
      SCOPED_TRACE(object->GetName());
      ++ramps;
      // The riding surface's extent across and along the course; the look may reach below it.
      float left = surface->vertices[0].x, right = left, front = surface->vertices[0].z, back = front;
      // Starting from the first vertex, not from zero, keeps a surface on one side of the origin
      // exact: x from 3 to 5 gives 3 and 5, not 0 and 5.
      for (const Engine::Vector3& v : surface->vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        front = std::min(front, v.z);
        back = std::max(back, v.z);
      }
      const Engine::Bounds& seen = look->mesh->bounds;
      EXPECT_NEAR(seen.Min().x, left, 0.01f);
      EXPECT_NEAR(seen.Max().x, right, 0.01f);
      // One-sided, unlike the other three edges: with front at -10 a look starting at -9 passes
      // and one starting at -10.02 fails.
      EXPECT_GE(seen.Min().z, front - 0.01f);
      EXPECT_NEAR(seen.Max().z, back, 0.01f);
    }
  }
  EXPECT_GT(ramps, 0);
}

// The extent of a collider's shape around its object, in the object's space.
Engine::Bounds ShapeBounds(const Engine::Collider& collider) {
  Engine::Vector3 extents;
  if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(&collider)) {
    extents = box->size * 0.5f;
  } else if (const auto* sphere = dynamic_cast<const Engine::SphereCollider*>(&collider)) {
    extents = {sphere->radius, sphere->radius, sphere->radius};
  } else if (const auto* capsule = dynamic_cast<const Engine::CapsuleCollider*>(&collider)) {
    extents = {capsule->radius, capsule->height * 0.5f, capsule->radius};
  }
  // Bounds is given a full size, so the half extents are doubled: a box 0.4 wide has 0.2 in
  // extents and passes 0.4.
  return Engine::Bounds(collider.center, extents * 2.0f);
}

TEST_F(AuthoredLooks, ARacersSkinnedBodyFollowsItsRagdollBodiesEachPartTheSizeOfItsBody) {
  for (const char* address : {"templates/racers/player.json", "templates/racers/ai_sprinter.json",
                              "templates/racers/ai_drifter.json", "templates/racers/ai_climber.json",
                              "templates/racers/ai_dasher.json"}) {
    SCOPED_TRACE(address);
    const Engine::SceneObject* root = Template(address);
    ASSERT_NE(nullptr, root);
    const Engine::SkinnedMeshRenderer* look = nullptr;
    for (const Engine::SceneObject* object : Objects(root))
      if (object->GetName() == "Body") look = object->GetComponent<Engine::SkinnedMeshRenderer>();
    ASSERT_NE(nullptr, look);
    ASSERT_TRUE(look->mesh.Get());
    ASSERT_TRUE(look->rootBone.Get());
    const Engine::Mesh& mesh = *look->mesh.Get();
    ASSERT_EQ(7u, mesh.jointNames.size());
    // The index j is used below for names, bones and bind matrices alike, so the lists have to
    // line up.
    ASSERT_EQ(mesh.jointNames.size(), look->bones.size());
    for (std::size_t j = 0; j < look->bones.size(); ++j) {
      SCOPED_TRACE(mesh.jointNames[j]);
      const Engine::Transform* bone = look->bones[j].Get();
      ASSERT_NE(nullptr, bone);
      // Vertices name their joint by index, so the order of the bones matters as well as their
      // presence.
      EXPECT_EQ(mesh.jointNames[j], bone->GetSceneObject()->GetName());
      const auto* collider = bone->GetSceneObject()->GetComponent<Engine::Collider>();
      ASSERT_NE(nullptr, collider) << "every bone is a ragdoll body";
      // The vertices bound to this joint, in the joint's space: near enough to the body that a
      // crashed racer's pieces are where the physics has them.
      bool any = false;
      // Neither corner means anything until any is true; the first vertex found sets both.
      Engine::Vector3 low, high;
      for (const Engine::Submesh& submesh : mesh.submeshes) {
        ASSERT_EQ(submesh.positions.size(), submesh.joints.size());
        for (std::size_t v = 0; v < submesh.positions.size(); ++v) {
          // Only vertices held practically whole by this joint count. One shared half and half
          // between two joints belongs to neither part and would stretch both boxes.
          if (submesh.joints[v][0] != j || submesh.weights[v].x < 0.999f) continue;
          // The inverse bind matrix takes the vertex from mesh space to the joint's space, where
          // the collider's centre is given too.
          const Engine::Vector3 p = mesh.inverseBindMatrices[j].MultiplyPoint3x4(submesh.positions[v]);
          low = any ? Engine::Vector3::Min(low, p) : p;
          high = any ? Engine::Vector3::Max(high, p) : p;
          any = true;
        }
      }
      ASSERT_TRUE(any);
      const Engine::Bounds body = ShapeBounds(*collider);
      const Engine::Vector3 centre = (low + high) * 0.5f;
      EXPECT_LT((centre - body.center).Magnitude(), 0.1f);
      const Engine::Vector3 half = (high - low) * 0.5f;
      const float seen[] = {half.x, half.y, half.z};
      const float shape[] = {body.extents.x, body.extents.y, body.extents.z};
      // For a body with a half extent of 0.2 the mesh part must lie between 0.12 and 0.32. The
      // fixed 0.02 matters most for thin bodies.
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GT(seen[axis], shape[axis] * 0.6f) << "axis " << axis;
        EXPECT_LT(seen[axis], shape[axis] * 1.5f + 0.02f) << "axis " << axis;
      }
    }
    EXPECT_GE(look->materials.size(), mesh.submeshes.size());
  }
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
