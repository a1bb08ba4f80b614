// What a picture holds, without drawing it: which renderers, collider shapes and terrain chunks the
// scene walk gathers, with what transform and look, and what the frustum leaves out.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics_scene/collider.h"
#include "platform/render/render_view.h"
#include "platform/render/scene_draw_list.h"
#include "platform/rendering/material_slot.h"
#include "platform/rendering/renderer.h"
#include "platform/terrain_scene/terrain.h"

namespace Engine {
namespace {

// Tests build a scene, call Gathered or Gather, then read the draw list. Item i of the list
// belongs to box i that Gathered returned, until the next Gather or Sort changes the list.
class DrawListTest : public ::testing::Test {
 protected:
  // From z = -50 along +z: everything near the origin is in view.
  Frustum Wide() const {
    // The view looks along +z from z = -50, so an object at z = -80 lies behind it. Field of view
    // and the near and far planes keep their defaults.
    RenderView view;
    view.position = {0, 0, -50};
    view.aspect = 1.0f;
    return Frustum::FromViewProjection(view.ViewProjectionMatrix());
  }

  // The returned pointer stays valid while more materials are added: the list may move its
  // unique_ptrs, but not the materials they own.
  Material* NewMaterial(Color color) {
    materials.push_back(std::make_unique<Material>());
    materials.back()->color = color;
    return materials.back().get();
  }

  // The material becomes slot 0, and tests that need more slots push them afterwards. The look has
  // no mesh yet, so unless the caller sets one, its shapes have to come from colliders or from a
  // figure.
  Renderer* AddLook(SceneObject* object, Material* material) {
    Renderer* look = object->AddComponent<Renderer>();
    look->materials = {Ref<Material>(material)};
    return look;
  }

  // The parent is set before the position, so the position is read in the parent's space whatever
  // SetParent does to the old one.
  static SceneObject* Child(SceneObject* parent, const char* name, Vector3 local) {
    SceneObject* child = SceneObject::Create(name);
    child->GetTransform()->SetParent(parent->GetTransform());
    child->GetTransform()->SetLocalPosition(local);
    return child;
  }

  // The world box of each gathered item.
  std::vector<Bounds> Gathered(const Frustum& frustum) {
    // Each Gather starts the list afresh, so a test can change the scene, gather again and count
    // only what is there now.
    draws.Gather(frustum);
    std::vector<Bounds> boxes;
    for (const DrawItem& item : draws.Items())
      boxes.push_back(TransformBounds(item.mesh->bounds, item.model));
    return boxes;
  }

  // Extents are half sizes: a box of size {1, 2, 3} is expected with {0.5, 1, 1.5}.
  static void ExpectBox(const Bounds& box, Vector3 center, Vector3 extents) {
    EXPECT_NEAR(box.center.x, center.x, 1e-3f);
    EXPECT_NEAR(box.center.y, center.y, 1e-3f);
    EXPECT_NEAR(box.center.z, center.z, 1e-3f);
    EXPECT_NEAR(box.extents.x, extents.x, 1e-2f);
    EXPECT_NEAR(box.extents.y, extents.y, 1e-2f);
    EXPECT_NEAR(box.extents.z, extents.z, 1e-2f);
  }

  // Declared first, so it exists before the other members and before a test creates scene objects,
  // and is destroyed after them.
  Runtime runtime;
  SceneDrawList draws;
  // These two lists own what the tests hand to components as Ref, which keeps those objects alive
  // until the fixture goes away.
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<Mesh>> meshes;
};

TEST_F(DrawListTest, ARendererDrawsItsMeshAtItsObjectsPlaceAndSize) {
  struct Case {
    MeshShape shape;
    Vector3 size;
    Vector3 extents;  // of the drawn shape's world box
  };
  // The 9s stand where a shape must ignore its size. A sphere takes its diameter from x alone, a
  // capsule and a cylinder take the diameter from x and the height from y, and a plane takes x and
  // z and stays flat.
  const Case cases[] = {{MeshShape::Box, {1, 2, 3}, {0.5f, 1, 1.5f}},
                        {MeshShape::Sphere, {2, 9, 9}, {1, 1, 1}},
                        {MeshShape::Capsule, {1, 4, 9}, {0.5f, 2, 0.5f}},
                        {MeshShape::Cylinder, {2, 3, 9}, {1, 1.5f, 1}},
                        {MeshShape::Plane, {4, 9, 6}, {2, 0, 3}}};
  Material* red = NewMaterial(Color::Red);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    meshes.push_back(std::make_unique<Mesh>());
    meshes.back()->shape = c.shape;
    meshes.back()->size = c.size;
    SceneObject* object = SceneObject::Create("shape");
    object->GetTransform()->SetPosition({1, 2, 3});
    AddLook(object, red)->mesh = Ref<Mesh>(meshes.back().get());
    // A collider beside a mesh is physics only.
    object->AddComponent<BoxCollider>()->size = {20, 20, 20};
    // If the collider were drawn as well, there would be a second box, with extents of 10.
    std::vector<Bounds> boxes = Gathered(Wide());
    ASSERT_EQ(boxes.size(), 1u);
    ExpectBox(boxes[0], {1, 2, 3}, c.extents);
    EXPECT_EQ(draws.Items()[0].color.r, 1.0f);
    EXPECT_EQ(draws.Items()[0].color.g, 0.0f);
    // Removed at once, so the next case finds only its own object and can again expect a single
    // box.
    DestroyImmediate(object);
  }
}

TEST_F(DrawListTest, WithoutAMeshTheCollidersOnTheObjectGiveTheShapesButTriggersDoNot) {
  SceneObject* object = SceneObject::Create("prop");
  object->GetTransform()->SetPosition({0, 0, 5});
  AddLook(object, NewMaterial(Color::Blue));
  auto* box = object->AddComponent<BoxCollider>();
  box->size = {2, 4, 6};
  box->center = {1, 0, 0};
  object->AddComponent<SphereCollider>()->radius = 3.0f;
  object->AddComponent<BoxCollider>()->isTrigger = true;
  std::vector<Bounds> boxes = Gathered(Wide());
  // Three colliders but two boxes, since the trigger gives none. The checks by index rely on the
  // shapes coming in the order the colliders were added.
  ASSERT_EQ(boxes.size(), 2u);
  // The collider's own centre is added to the object's position: {0, 0, 5} plus {1, 0, 0}.
  ExpectBox(boxes[0], {1, 0, 5}, {1, 2, 3});
  ExpectBox(boxes[1], {0, 0, 5}, {3, 3, 3});
}

TEST_F(DrawListTest, ALookWithoutShapesDressesTheFigureOfItsSiblingsEvenWhileTheirCollidersAreOff) {
  SceneObject* racer = SceneObject::Create("racer");
  racer->AddComponent<CapsuleCollider>();  // the racer's own capsule is physics only
  // Body has neither a mesh nor a collider, so its look goes to the other parts under the racer.
  // That reaches deeper than direct siblings, because Head hangs below Hips.
  Renderer* body = AddLook(Child(racer, "Body", {}), NewMaterial(Color::Yellow));
  body->materials.push_back(Ref<Material>(NewMaterial(Color::Green)));
  SceneObject* hips = Child(racer, "Hips", {0, 1, 0});
  auto* hipsShape = hips->AddComponent<BoxCollider>();
  // A disabled collider still gives the figure its shape, whereas the inactive object further down
  // is left out entirely.
  hipsShape->SetEnabled(false);
  SceneObject* head = Child(hips, "Head", {0, 0.5f, 0});
  head->AddComponent<SphereCollider>()->radius = 0.2f;
  head->AddComponent<MaterialSlot>()->slot = 1;
  // A part with a look of its own is drawn once, in its own look.
  SceneObject* crown = Child(racer, "Crown", {0, 2, 0});
  crown->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
  AddLook(crown, NewMaterial(Color::Red));
  SceneObject* hidden = Child(racer, "Hidden", {});
  hidden->AddComponent<BoxCollider>();
  hidden->SetActive(false);

  std::vector<Bounds> boxes = Gathered(Wide());
  // Hips, head and crown. The racer's capsule and the hidden part are missing, and the crown is
  // not drawn a second time in the body's look.
  ASSERT_EQ(boxes.size(), 3u);
  int yellow = 0;
  bool greenHead = false;
  // Parts are recognised by colour and place, so the test does not depend on the order in which
  // the figure is walked. The head is expected at height 1 + 0.5 = 1.5 with radius 0.2.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    Color c = draws.Items()[i].color;
    yellow += c.g > 0.5f && c.r > 0.5f;  // the hips, in the first slot
    greenHead |= c.g > 0.5f && c.r < 0.5f && std::fabs(boxes[i].center.y - 1.5f) < 1e-3f &&
                 std::fabs(boxes[i].extents.x - 0.2f) < 1e-2f;
  }
  EXPECT_EQ(yellow, 1);
  EXPECT_TRUE(greenHead);  // in the slot it names
}

TEST_F(DrawListTest, AFigurePartWithAMeshOfItsOwnShowsItInsteadOfItsCollidersInTheSlotItNames) {
  SceneObject* racer = SceneObject::Create("racer");
  Renderer* body = AddLook(Child(racer, "Body", {}), NewMaterial(Color::Yellow));
  body->materials.push_back(Ref<Material>(NewMaterial(Color::Green)));
  body->materials.push_back(Ref<Material>(NewMaterial(Color::Blue)));
  meshes.push_back(std::make_unique<Mesh>());
  meshes.back()->size = {0.4f, 0.6f, 0.8f};
  SceneObject* arm = Child(racer, "Arm", {3, 1, 0});
  arm->AddComponent<CapsuleCollider>()->SetEnabled(false);
  auto* part = arm->AddComponent<MaterialSlot>();
  // Slot 1 is green and slot 2 is blue, so the colour tells which of the part's two settings was
  // used.
  part->slot = 1;
  part->mesh = Ref<Mesh>(meshes.back().get());
  // The part's submesh list picks the look's slot over the part's own.
  part->slots = {2};
  // Moving the part moves its mesh: a crashed racer's pieces go where their bodies go.
  arm->GetTransform()->SetPosition({-2, 4, 1});

  std::vector<Bounds> boxes = Gathered(Wide());
  ASSERT_EQ(boxes.size(), 1u);
  ExpectBox(boxes[0], {-2, 4, 1}, {0.2f, 0.3f, 0.4f});
  EXPECT_EQ(draws.Items()[0].color.b, 1.0f);
  EXPECT_EQ(draws.Items()[0].color.g, 0.0f);

  part->slots.clear();
  // Called only to refill the list after the change; the boxes are not needed.
  Gathered(Wide());
  ASSERT_EQ(draws.Items().size(), 1u);
  EXPECT_EQ(draws.Items()[0].color.g, 1.0f);  // without a list, the part's own slot

  // An imported mesh: each submesh in the look's slot the list gives it, not in its own index.
  auto imported = std::make_unique<Mesh>();
  // Two separate triangles, spanning x from 0 to 1 and from 5 to 6, so that each submesh can be
  // told apart by its place.
  for (float x : {0.0f, 5.0f}) {
    Submesh& triangle = imported->submeshes.emplace_back();
    triangle.positions = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
    triangle.normals.assign(3, Vector3{0, 0, -1});
    triangle.indices = {0, 1, 2};
    // Bounds takes a centre and a full size, not extents. They are filled in by hand, and the
    // world boxes below are computed from them.
    triangle.bounds = Bounds({x + 0.5f, 0.5f, 0}, {1, 1, 0});
  }
  part->mesh = Ref<Mesh>(imported.get());
  // Submesh 0 takes slot 2, blue, and submesh 1 takes slot 0, yellow. Going by their own index
  // they would be yellow and green.
  part->slots = {2, 0};
  boxes = Gathered(Wide());
  ASSERT_EQ(boxes.size(), 2u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // The second triangle's centre is at -2 + 5.5 = 3.5, so the sign of x is enough to separate
    // them.
    const bool first = boxes[i].center.x < 0.0f;  // at -2 + 0.5
    EXPECT_EQ(draws.Items()[i].color.b, first ? 1.0f : Color::Yellow.b) << i;
    EXPECT_EQ(draws.Items()[i].color.r, first ? 0.0f : 1.0f) << i;
  }
  // The fixture takes over ownership, so the mesh outlives the test body. The move does not change
  // the mesh's address, so the part's reference still points to it.
  meshes.push_back(std::move(imported));
}

TEST_F(DrawListTest, CollidersNoLookDressesAreNotDrawnAndShapesOutOfViewAreCulled) {
  SceneObject::Create("wall")->AddComponent<BoxCollider>();
  SceneObject* behind = SceneObject::Create("behind");
  behind->GetTransform()->SetPosition({0, 0, -80});
  behind->AddComponent<BoxCollider>();
  AddLook(behind, NewMaterial(Color::White));
  SceneObject* ahead = SceneObject::Create("ahead");
  ahead->AddComponent<BoxCollider>();
  AddLook(ahead, NewMaterial(Color::White));
  EXPECT_EQ(Gathered(Wide()).size(), 1u);
  // Only the look at z = -80 counts as culled. The wall has no look, so it is neither drawn nor
  // counted.
  EXPECT_EQ(draws.CulledCount(), 1);
}

TEST_F(DrawListTest, TerrainIsDrawnInChunksThatFollowItsHeights) {
  SceneObject* object = SceneObject::Create("ground");
  object->GetTransform()->SetPosition({-10, -5, 0});
  Terrain* terrain = object->AddComponent<Terrain>();
  // 65 height samples along a side make 64 cells.
  terrain->SetHeightmapResolution(65);
  terrain->SetSize({40, 10, 40});
  draws.Gather(Wide());
  ASSERT_EQ(draws.Items().size(), 4u);  // 64 x 64 cells in chunks of 32 x 32
  std::size_t triangles = 0;
  for (const DrawItem& item : draws.Items()) triangles += item.mesh->TriangleCount();
  // Two triangles for each cell, 8192 in all: the chunks together cover the ground with no cell
  // missing or repeated.
  EXPECT_EQ(triangles, 64u * 64u * 2u);
  // A chunk covers half of the 40 unit side. The first starts at the object's corner {-10, -5, 0},
  // so its centre is {0, -5, 10}, and it is flat while the heights are zero.
  ExpectBox(TransformBounds(draws.Items()[0].mesh->bounds, draws.Items()[0].model), {0, -5, 10}, {10, 0, 10});

  const std::uint64_t before = draws.MeshGeneration();
  // Heights are fractions of the terrain's height: 0.5 of 10 lifts the ground by 5, from -5 to the
  // 0 expected below.
  terrain->SetHeights(std::vector<float>(65 * 65, 0.5f));
  draws.Gather(Wide());
  // The generation has to differ once the heights have changed, even though the number of chunks
  // stays the same. The test relies on no particular value.
  EXPECT_NE(draws.MeshGeneration(), before);
  EXPECT_NEAR(TransformBounds(draws.Items()[0].mesh->bounds, draws.Items()[0].model).center.y, 0.0f, 1e-4f);
}

TEST_F(DrawListTest, SortingGroupsOpaqueDrawsByLookAndMeshThenBlendsTheTransparentFarthestFirst) {
  Material* red = NewMaterial(Color::Red);
  Material* blue = NewMaterial(Color::Blue);
  Material* glass = NewMaterial({1, 1, 1, 0.5f});
  glass->transparent = true;
  meshes.push_back(std::make_unique<Mesh>());
  meshes.back()->shape = MeshShape::Sphere;
  // All the balls share this one mesh, which lets balls of the same look fall into one batch.
  Mesh* ball = meshes.back().get();
  // Walked in an order that mixes looks and meshes: box red, ball blue, box blue, ball red, ...
  struct Prop {
    Material* look;
    bool ball;
    float z;
  };
  const Prop props[] = {{red, false, 0},  {blue, true, 1}, {glass, false, 5},
                        {blue, false, 2}, {red, true, 3},  {glass, false, 20},
                        {red, false, 4},  {blue, true, 6}, {glass, false, 10}};
  for (const Prop& prop : props) {
    SceneObject* object = SceneObject::Create("prop");
    object->GetTransform()->SetPosition({0, 0, prop.z});
    Renderer* look = AddLook(object, prop.look);
    if (prop.ball)
      look->mesh = Ref<Mesh>(ball);
    else
      object->AddComponent<BoxCollider>();
  }
  draws.Gather(Wide());
  // This is the eye point of Wide(). From there the glass boxes at z = 5, 20 and 10 are 55, 70 and
  // 60 away, which gives the order 20, 10, 5.
  draws.Sort({0, 0, -50});
  const std::vector<DrawItem>& items = draws.Items();
  ASSERT_EQ(items.size(), 9u);
  // Four opaque groups of mesh and look, then the glass boxes from far to near in one instanced
  // draw, whose instances are drawn in that order.
  ASSERT_EQ(draws.Batches().size(), 5u);
  int instances = 0;
  for (const DrawBatch& batch : draws.Batches()) {
    for (int i = batch.first; i < batch.first + batch.count; ++i)
      EXPECT_TRUE(SameBatch(items[batch.first], items[i]));
    instances += batch.count;
  }
  // With nine items in the list, the batches have to account for each of them.
  EXPECT_EQ(instances, 9);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_FALSE(items[i].transparent);
  const float glassOrder[] = {20, 10, 5};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(items[6 + i].transparent);
    EXPECT_NEAR(items[6 + i].model.Position().z, glassOrder[i], 1e-4f);
  }
  // Glass casts no shadow.
  EXPECT_FALSE(items[6].castsShadow);
  // Within a group the walk order holds, so the picture is the same from frame to frame.
  for (std::size_t i = 1; i < 6; ++i) {
    // Neighbours from different groups are skipped, because the walk order may drop back where a
    // new group begins. The red boxes, for example, were first and seventh in the walk.
    if (SameBatch(items[i - 1], items[i])) {
      EXPECT_LT(items[i - 1].order, items[i].order);
    }
  }
}

TEST_F(DrawListTest, OnlyClosedUnmirroredShapesCullTheirBackFacesAndTheGroundCastsNoShadow) {
  struct Case {
    const char* name;
    MeshShape shape;
    Vector3 scale;
    bool closed;
  };
  // A scale of -1 along one axis reverses the winding, so the mirrored box must not count as
  // closed although its mesh is.
  const Case cases[] = {{"box", MeshShape::Box, {1, 1, 1}, true},
                        {"sphere", MeshShape::Sphere, {1, 1, 1}, true},
                        {"plane", MeshShape::Plane, {1, 1, 1}, false},
                        {"mirrored box", MeshShape::Box, {-1, 1, 1}, false}};
  Material* white = NewMaterial(Color::White);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    meshes.push_back(std::make_unique<Mesh>());
    meshes.back()->shape = c.shape;
    SceneObject* object = SceneObject::Create(c.name);
    object->GetTransform()->SetLocalScale(c.scale);
    AddLook(object, white)->mesh = Ref<Mesh>(meshes.back().get());
    draws.Gather(Wide());
    ASSERT_EQ(draws.Items().size(), 1u);
    EXPECT_EQ(draws.Items()[0].closed, c.closed);
    // Casting a shadow does not depend on being closed: the plane and the mirrored box do it too.
    EXPECT_TRUE(draws.Items()[0].castsShadow);
    DestroyImmediate(object);
  }
  SceneObject* ground = SceneObject::Create("ground");
  ground->AddComponent<Terrain>()->SetSize({20, 1, 20});
  draws.Gather(Wide());
  // Without this an empty list would pass the loop below unchecked. The shapes are destroyed by
  // now, so the ground is all that is left to draw.
  ASSERT_FALSE(draws.Items().empty());
  for (const DrawItem& item : draws.Items()) {
    EXPECT_FALSE(item.castsShadow);
    EXPECT_FALSE(item.closed);
  }
}

}  // namespace
}  // namespace Engine
