// The shipped looks: every mesh a template names has a material for each of its submeshes, and a
// racer's body parts wear meshes that sit where their ragdoll bodies are, in slots of the look that
// dresses them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics_scene/collider.h"
#include "platform/rendering/material_slot.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/renderer.h"

namespace Mossbank::Galeway::Testing {
namespace {

void Walk(const Engine::SceneObject& object, std::vector<const Engine::SceneObject*>& out) {
  out.push_back(&object);
  for (const Engine::Transform* child : object.GetTransform()->GetChildren())
    Walk(*child->GetSceneObject(), out);
}

std::vector<const Engine::SceneObject*> Objects(const Engine::SceneObject* root) {
  std::vector<const Engine::SceneObject*> out;
  if (root) Walk(*root, out);
  return out;
}

class AuthoredLooks : public ContentFixture {
 protected:
  // Every template the course and the racers are made of.
  std::vector<std::string> Templates() {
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
      ASSERT_FALSE(mesh.submeshes.empty());
      ++meshes;
      ASSERT_GE(look->materials.size(), mesh.submeshes.size());
      for (std::size_t i = 0; i < mesh.submeshes.size(); ++i) {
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
      if (!surface || !look || !look->mesh.Get() || surface->vertices.empty()) continue;
      SCOPED_TRACE(object->GetName());
      ++ramps;
      // The riding surface's extent across and along the course; the look may reach below it.
      float left = surface->vertices[0].x, right = left, front = surface->vertices[0].z, back = front;
      for (const Engine::Vector3& v : surface->vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        front = std::min(front, v.z);
        back = std::max(back, v.z);
      }
      const Engine::Bounds& seen = look->mesh->bounds;
      EXPECT_NEAR(seen.Min().x, left, 0.01f);
      EXPECT_NEAR(seen.Max().x, right, 0.01f);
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
  return Engine::Bounds(collider.center, extents * 2.0f);
}

TEST_F(AuthoredLooks, ARacersPartsWearMeshesTheSizeOfTheirBodiesInTheSlotsOfTheLook) {
  for (const char* address : {"templates/racers/player.json", "templates/racers/ai_sprinter.json",
                              "templates/racers/ai_drifter.json", "templates/racers/ai_climber.json",
                              "templates/racers/ai_dasher.json"}) {
    SCOPED_TRACE(address);
    const Engine::SceneObject* root = Template(address);
    ASSERT_NE(nullptr, root);
    const Engine::Renderer* look = nullptr;
    for (const Engine::SceneObject* object : Objects(root))
      if (object->GetName() == "Body") look = object->GetComponent<Engine::Renderer>();
    ASSERT_NE(nullptr, look);
    EXPECT_FALSE(look->mesh.Get());  // it dresses the parts rather than drawing a mesh of its own
    int parts = 0;
    for (const Engine::SceneObject* object : Objects(root)) {
      const auto* part = object->GetComponent<Engine::MaterialSlot>();
      if (!part) continue;
      SCOPED_TRACE(object->GetName());
      ++parts;
      ASSERT_TRUE(part->mesh.Get());
      const Engine::Mesh& mesh = *part->mesh.Get();
      ASSERT_EQ(part->slots.size(), mesh.submeshes.size());
      for (std::int32_t slot : part->slots) {
        EXPECT_GE(slot, 0);
        EXPECT_LT(slot, static_cast<std::int32_t>(look->materials.size()));
      }
      const auto* collider = object->GetComponent<Engine::Collider>();
      ASSERT_NE(nullptr, collider);
      // Near enough to the body that a crashed racer's pieces are where the physics has them.
      const Engine::Bounds body = ShapeBounds(*collider);
      const Engine::Vector3 offset = mesh.bounds.center - body.center;
      EXPECT_LT(offset.Magnitude(), 0.1f);
      const float seen[] = {mesh.bounds.extents.x, mesh.bounds.extents.y, mesh.bounds.extents.z};
      const float shape[] = {body.extents.x, body.extents.y, body.extents.z};
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GT(seen[axis], shape[axis] * 0.6f) << "axis " << axis;
        EXPECT_LT(seen[axis], shape[axis] * 1.5f + 0.02f) << "axis " << axis;
      }
    }
    EXPECT_EQ(7, parts);
  }
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
