// How a mesh with submeshes is gathered: one item per submesh, each with the material of its slot,
// the texture only where the submesh has texture coordinates, each culled on its own.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/render_view.h"
#include "platform/render/scene_draw_list.h"
#include "platform/rendering/renderer.h"
#include "platform/rendering/texture.h"

namespace Engine {
namespace {

Submesh Triangle(Vector3 at, bool withUvs) {
  Submesh part;
  part.positions = {at, at + Vector3{1, 0, 0}, at + Vector3{0, 1, 0}};
  part.normals.assign(3, Vector3{0, 0, -1});
  if (withUvs) part.uvs = {{0, 0}, {1, 0}, {0, 1}};
  part.indices = {0, 1, 2};
  part.bounds = Bounds::FromMinMax(at, at + Vector3{1, 1, 0});
  return part;
}

TEST(ImportedMeshDrawTest, EachSubmeshIsOneItemWithTheMaterialOfItsSlot) {
  Runtime runtime;
  Mesh mesh;
  mesh.submeshes = {Triangle({0, 0, 0}, true), Triangle({2, 0, 0}, false), Triangle({0, 0, -500}, true),
                    Triangle({-2, 0, 0}, true)};
  Texture texture;
  Material red, blue;
  red.color = Color::Red;
  red.texture = Ref<Texture>(&texture);
  blue.color = Color::Blue;
  blue.texture = Ref<Texture>(&texture);
  SceneObject* object = SceneObject::Create("figure");
  object->GetTransform()->SetPosition({0, 0, 1});
  Renderer* look = object->AddComponent<Renderer>();
  // The last slot is left out: its submesh takes the default white.
  look->materials = {Ref<Material>(&red), Ref<Material>(&blue), Ref<Material>(&red)};
  look->mesh = Ref<Mesh>(&mesh);

  RenderView view;
  view.position = {0, 0, -50};
  view.aspect = 1.0f;
  SceneDrawList draws;
  draws.Gather(Frustum::FromViewProjection(view.ViewProjectionMatrix()));

  ASSERT_EQ(3u, draws.Items().size());
  EXPECT_EQ(1, draws.CulledCount()) << "the submesh behind the view";
  // Found by where their first corner lands, whatever order the items are in.
  auto at = [&](Vector3 corner) -> const DrawItem* {
    for (const DrawItem& item : draws.Items())
      if (item.model.MultiplyPoint3x4(item.mesh->positions[0]) == corner) return &item;
    return nullptr;
  };
  const DrawItem* first = at({0, 0, 1});
  const DrawItem* second = at({2, 0, 1});
  const DrawItem* last = at({-2, 0, 1});
  ASSERT_TRUE(first && second && last) << "each submesh under the object's transform";
  EXPECT_EQ(Color::Red, first->color);
  EXPECT_EQ(&texture, first->texture);
  EXPECT_EQ(Color::Blue, second->color);
  EXPECT_EQ(nullptr, second->texture) << "no texture coordinates to sample it with";
  EXPECT_EQ((Color{1, 1, 1, 1}), last->color);
  EXPECT_EQ(nullptr, last->texture);
}

}  // namespace
}  // namespace Engine
