// Meshes loaded by address from ".glb" files written by the test: what each kind of file gives, and a
// clear error naming the file for each way a file can be missing or damaged.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/log/log_sinks.h"
#include "platform/rendering/mesh.h"
#include "support/glb_builder.h"
#include "support/math_printers.h"
#include "support/temp_dir.h"

namespace Engine {
namespace {

using GalewayTesting::GlbBuilder;
using nlohmann::json;

// Each test writes its files under a temporary folder and loads them back through a store rooted
// there, so an address is a path relative to that folder. The captured log supplies the reason
// when a load gives null. _tmp has to stay declared before _store, whose initialiser reads its
// root.
class MeshImportTest : public ::testing::Test {
 protected:
  void Write(const std::string& address, const std::string& bytes) {
    std::filesystem::path full = _tmp.Root() / address;
    std::filesystem::create_directories(full.parent_path());
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // a load. Binary mode keeps bytes that look like line ends unchanged.
    std::ofstream(full, std::ios::binary) << bytes;
  }

  GalewayTesting::TempDir _tmp{"glb"};
  Runtime _runtime;
  AssetStore _store{_tmp.Root().string()};
  CaptureLogSink _log;
};

// In the engine's frame: the file's x is mirrored, y and z kept.
Vector3 FromFile(float x, float y, float z) { return {-x, y, z}; }

// The direction a triangle faces by its winding.
Vector3 Facing(const Submesh& part, std::size_t triangle) {
  // Mirroring x turns a triangle's winding over. kTriangle becomes (0, 0, 0), (-1, 0, 0), (0, 1,
  // 0), which in the file's corner order would give -z here; a result of +z shows that the import
  // reversed the winding too.
  Vector3 a = part.positions[part.indices[triangle * 3]];
  Vector3 b = part.positions[part.indices[triangle * 3 + 1]];
  Vector3 c = part.positions[part.indices[triangle * 3 + 2]];
  return Vector3::Cross(b - a, c - a).Normalized();
}

void ExpectNear(Vector3 expected, Vector3 actual, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
  EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
  EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}

const std::vector<float> kTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};  // facing +z in the file

// A chain of nodes, each the only child of the one before, the last holding the triangle.
std::string NodeChain(int length) {
  GlbBuilder glb;
  int mesh = glb.Mesh({GlbBuilder::Primitive({{"POSITION", glb.Floats(kTriangle, "VEC3")}})});
  int child = glb.Node(mesh);
  // Built from the leaf upwards, because a parent names its child by an index that must already
  // exist. The leaf counts towards length, so length - 1 parents are added; the last one made is
  // the scene's root.
  for (int i = 1; i < length; ++i) child = glb.Node(-1, {{"children", {child}}});
  glb.Scene({child});
  return glb.Bytes();
}

// A failed ASSERT inside check returns from that lambda only, so the remaining cases still run.
struct LoadCase {
  const char* name;
  std::function<std::string()> file;
  std::function<void(const Mesh&)> check;
};

TEST_F(MeshImportTest, FilesBecomeSubmeshesInTheEnginesFrame) {
  const LoadCase cases[] = {
      {"two primitives with vertex colours and u16 indices",
       [] {
         GlbBuilder glb;
         int triangle = glb.Floats(kTriangle, "VEC3");
         int normals = glb.Floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
         // The last vertex is half transparent, to show that a fourth channel is carried over and
         // not replaced by 1.
         int rgba = glb.Floats({1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0.5f}, "VEC4");
         // This primitive gets no normals, so those checked below must come from its winding.
         int quad = glb.Floats({0, 0, 0, 2, 0, 0, 2, 0, 2, 0, 0, 2}, "VEC3");
         int rgb = glb.Floats({1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1}, "VEC3");
         int first = glb.Indices16({0, 1, 2});
         int second = glb.Indices16({0, 2, 1, 0, 3, 2});
         int mesh = glb.Mesh(
             {GlbBuilder::Primitive({{"POSITION", triangle}, {"NORMAL", normals}, {"COLOR_0", rgba}}, first),
              GlbBuilder::Primitive({{"POSITION", quad}, {"COLOR_0", rgb}}, second)});
         glb.Scene({glb.Node(mesh)});
         return glb.Bytes();
       },
       [](const Mesh& mesh) {
         ASSERT_EQ(2u, mesh.submeshes.size());
         const Submesh& triangle = mesh.submeshes[0];
         const Submesh& quad = mesh.submeshes[1];
         ASSERT_EQ(3u, triangle.positions.size());
         // Position 1 is still the file's vertex 1: the winding is turned through the indices,
         // while the vertices keep their order.
         ExpectNear(FromFile(1, 0, 0), triangle.positions[1], "mirrored corner");
         ASSERT_EQ(3u, triangle.indices.size());
         ExpectNear({0, 0, 1}, Facing(triangle, 0), "the winding still faces where the normal points");
         ExpectNear({0, 0, 1}, triangle.normals[2], "normal");
         ASSERT_EQ(3u, triangle.colors.size());
         EXPECT_EQ((Color{0, 0, 1, 0.5f}), triangle.colors[2]);
         EXPECT_TRUE(triangle.uvs.empty());
         ASSERT_EQ(4u, quad.colors.size());
         EXPECT_EQ((Color{0, 1, 1, 1}), quad.colors[2]) << "three-channel colours are opaque";
         EXPECT_EQ(6u, quad.indices.size());
         // The quad's triangles are wound to face +y in the file.
         ExpectNear({0, 1, 0}, Facing(quad, 1), "quad winding");
         ExpectNear({0, 1, 0}, quad.normals[3], "quad normal computed from the winding");
         // In the file the triangle reaches y = 1 and the quad reaches x = 2 and z = 2, so neither
         // part alone gives this box.
         ExpectNear(FromFile(1, 0.5f, 1), mesh.bounds.center, "bounds centre over both");
         ExpectNear({2, 1, 2}, mesh.bounds.Size(), "bounds size over both");
       }},
      {"no indices: the vertices in order make the triangles",
       [] {
         GlbBuilder glb;
         int positions = glb.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0, 0, 6, 0, 0, 5, 1, 0}, "VEC3");
         glb.Scene({glb.Node(glb.Mesh({GlbBuilder::Primitive({{"POSITION", positions}})}))});
         return glb.Bytes();
       },
       [](const Mesh& mesh) {
         ASSERT_EQ(1u, mesh.submeshes.size());
         const Submesh& part = mesh.submeshes[0];
         ASSERT_EQ(6u, part.indices.size());
         // Sorted because the import may reorder the corners within a triangle. This checks which
         // vertices the second triangle uses; Facing checks their order.
         std::vector<std::uint32_t> used(part.indices.begin() + 3, part.indices.end());
         std::sort(used.begin(), used.end());
         EXPECT_EQ((std::vector<std::uint32_t>{3, 4, 5}), used);
         ExpectNear({0, 0, 1}, Facing(part, 0), "first");
         ExpectNear({0, 0, 1}, Facing(part, 1), "second");
       }},
      {"no normals: smooth ones, area-weighted over the corners' triangles",
       [] {
         // A sheet folded along x: one half facing +z, the other +y, of equal area.
         GlbBuilder glb;
         int positions = glb.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "VEC3");
         // The first triangle faces +z and the second +y, and both have area 0.5. Vertices 0 and 1
         // belong to both, 2 and 3 to one each.
         int indices = glb.Indices16({0, 1, 2, 0, 3, 1});
         glb.Scene({glb.Node(glb.Mesh({GlbBuilder::Primitive({{"POSITION", positions}}, indices)}))});
         return glb.Bytes();
       },
       [](const Mesh& mesh) {
         ASSERT_EQ(1u, mesh.submeshes.size());
         const Submesh& part = mesh.submeshes[0];
         ASSERT_EQ(4u, part.normals.size());
         // On the fold the sum (0, 1, 1) is normalised, which makes y and z both the square root
         // of 0.5.
         const float h = std::sqrt(0.5f);
         ExpectNear({0, h, h}, part.normals[0], "on the fold");
         ExpectNear({0, h, h}, part.normals[1], "on the fold");
         ExpectNear({0, 0, 1}, part.normals[2], "upright half only");
         ExpectNear({0, 1, 0}, part.normals[3], "flat half only");
       }},
      {"node transforms baked in, parent before child, in hierarchy order",
       [] {
         GlbBuilder glb;
         int mesh = glb.Mesh({GlbBuilder::Primitive({{"POSITION", glb.Floats(kTriangle, "VEC3")}})});
         int other = glb.Mesh(
             {GlbBuilder::Primitive({{"POSITION", glb.Floats({0, 0, 0, 0, 0, 1, 1, 0, 0}, "VEC3")}})});
         int child = glb.Node(mesh, {{"scale", {2, 2, 2}}});
         // A quarter turn about y: the file's +x goes to -z.
         const float s = std::sqrt(0.5f);
         // glTF stores a quaternion as x, y, z, w and applies scale, then rotation, then
         // translation. With s as both the sine and cosine of 45 degrees, this is a turn of 90
         // degrees about y.
         int root =
             glb.Node(-1, {{"translation", {1, 2, 3}}, {"rotation", {0, s, 0, s}}, {"children", {child}}});
         // The 7 is the first entry of the fourth column, so it moves the mesh along x. Read by
         // rows it would land in the bottom row and move nothing.
         int second = glb.Node(other, {{"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 0, 0, 1}}});
         // Only the roots are listed; child is reached through root, so its submesh comes before
         // that of second.
         glb.Scene({root, second});
         return glb.Bytes();
       },
       [](const Mesh& mesh) {
         ASSERT_EQ(2u, mesh.submeshes.size());
         const Submesh& child = mesh.submeshes[0];
         // (1, 0, 0) scaled to (2, 0, 0), turned to (0, 0, -2), moved to (1, 2, 1).
         ExpectNear(FromFile(1, 2, 1), child.positions[1], "scaled, turned and moved");
         // (0, 1, 0) is scaled to (0, 2, 0), is left alone by the turn about y, and moves to (1,
         // 4, 3).
         ExpectNear(FromFile(1, 4, 3), child.positions[2], "scaled and moved");
         ExpectNear(FromFile(1, 0, 0), child.normals[0],
                    "the normal turns with the node: file +z to file +x");
         ExpectNear(FromFile(7, 0, 1), mesh.submeshes[1].positions[1], "column-major matrix");
         ExpectNear(FromFile(7.5f, 0, 0.5f), mesh.submeshes[1].bounds.center, "bounds after the matrix");
       }},
      {"u8 and u32 indices, a strip and a fan",
       [] {
         GlbBuilder glb;
         int quad = glb.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, "VEC3");
         // The last argument is the glTF primitive mode: 5 is a triangle strip, 6 a triangle fan.
         // The fan lists its corners around the edge, 0, 1, 3, 2, while the strip zigzags.
         int mesh = glb.Mesh({GlbBuilder::Primitive({{"POSITION", quad}}, glb.Indices8({0, 1, 2})),
                              GlbBuilder::Primitive({{"POSITION", quad}}, glb.Indices32({1, 3, 2})),
                              GlbBuilder::Primitive({{"POSITION", quad}}, glb.Indices8({0, 1, 2, 3}), 5),
                              GlbBuilder::Primitive({{"POSITION", quad}}, glb.Indices8({0, 1, 3, 2}), 6)});
         glb.Scene({glb.Node(mesh)});
         return glb.Bytes();
       },
       [](const Mesh& mesh) {
         ASSERT_EQ(4u, mesh.submeshes.size());
         EXPECT_EQ(3u, mesh.submeshes[0].indices.size());
         std::vector<std::uint32_t> wide = mesh.submeshes[1].indices;
         std::sort(wide.begin(), wide.end());
         EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3}), wide);
         // Four corners make two triangles in either mode. In the strip the second triangle needs
         // its order turned: 1, 2, 3 taken as it stands would face -z, while 1, 3, 2 faces +z.
         for (std::size_t i : {2u, 3u}) {
           const Submesh& part = mesh.submeshes[i];
           ASSERT_EQ(6u, part.indices.size()) << i;
           ExpectNear({0, 0, 1}, Facing(part, 0), "first of " + std::to_string(i));
           ExpectNear({0, 0, 1}, Facing(part, 1), "second of " + std::to_string(i));
         }
       }},
      {"a hierarchy as deep as it may be", [] { return NodeChain(64); },
       [](const Mesh& mesh) { EXPECT_EQ(1u, mesh.submeshes.size()); }},
      {"texture coordinates",
       [] {
         GlbBuilder glb;
         int positions = glb.Floats(kTriangle, "VEC3");
         int uvs = glb.Floats({0, 1, 1, 1, 0, 0}, "VEC2");
         glb.Scene(
             {glb.Node(glb.Mesh({GlbBuilder::Primitive({{"POSITION", positions}, {"TEXCOORD_0", uvs}})}))});
         return glb.Bytes();
       },
       [](const Mesh& mesh) {
         ASSERT_EQ(1u, mesh.submeshes.size());
         ASSERT_EQ(3u, mesh.submeshes[0].uvs.size());
         // Here v is kept as the file has it; flipped to 1 - v, this corner would read (1, 0).
         EXPECT_EQ((Vector2{1, 1}), mesh.submeshes[0].uvs[1]);
       }},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the first eight characters of the name go into the address, so they must differ between
    // cases for each to load a file of its own.
    const std::string address = "meshes/" + std::string(c.name).substr(0, 8) + ".glb";
    Write(address, c.file());
    Mesh* mesh = _store.Load<Mesh>(address);
    // Unlike a failure inside check, this one ends the whole test, since there is no mesh to hand
    // on.
    ASSERT_NE(nullptr, mesh) << ::testing::PrintToString(_log.Messages());
    c.check(*mesh);
  }
}

// A file with one triangle, damaged by edit before it is written.
std::string Damaged(const std::function<void(GlbBuilder&, json& primitive)>& edit) {
  // Positions are accessor 0 and indices accessor 1, so an accessor added by edit becomes number
  // 2, as the expected messages assume. The edit runs before the primitive is copied into the
  // mesh, so changes to it reach the file. An edit that does nothing gives a sound file.
  GlbBuilder glb;
  int positions = glb.Floats(kTriangle, "VEC3");
  json primitive = GlbBuilder::Primitive({{"POSITION", positions}}, glb.Indices16({0, 1, 2}));
  edit(glb, primitive);
  glb.Scene({glb.Node(glb.Mesh({primitive}))});
  return glb.Bytes();
}

// 65 primitives over one accessor of 65535 vertices: a small file asking for 4259775 vertices.
std::string ManyCopies() {
  // The limit applies to the sum over all primitives. 64 copies would make 4194240 vertices, just
  // within 4194304; the 65th goes over, though the file stores the positions once.
  GlbBuilder glb;
  int positions = glb.Floats(std::vector<float>(65535 * 3, 0.0f), "VEC3");
  std::vector<json> primitives(65, GlbBuilder::Primitive({{"POSITION", positions}}));
  glb.Scene({glb.Node(glb.Mesh(primitives))});
  return glb.Bytes();
}

std::string SelfHoldingNode() {
  GlbBuilder glb;
  int mesh = glb.Mesh({GlbBuilder::Primitive({{"POSITION", glb.Floats(kTriangle, "VEC3")}})});
  // The first node made has index 0, so a child of 0 is the node itself.
  glb.Scene({glb.Node(mesh, {{"children", {0}}})});
  return glb.Bytes();
}

TEST_F(MeshImportTest, AMissingOrDamagedFileIsALoadErrorNamingTheFile) {
  const std::string good = Damaged([](GlbBuilder&, json&) {});
  // Both closing braces are missing, so the chunk itself is well placed but its text does not
  // parse.
  const std::string notJson = "{\"asset\": {\"version\": \"2.0\"";
  struct ErrorCase {
    const char* name;
    std::string bytes;  // empty: no file at all
    const char* says;
  };
  // A glb header is 12 bytes, so 11 are one short. The positions fill 36 bytes: a count of 4 would
  // need 48, and an offset of 8 would end at 44.
  const ErrorCase cases[] = {
      {"missing", "", "there is no file"},
      {"truncated", good.substr(0, good.size() / 2), "not a readable glTF binary"},
      {"too short for a header", good.substr(0, 11), "not a readable glTF binary"},
      {"bad magic", "glTX" + good.substr(4), "not a readable glTF binary"},
      {"JSON chunk that is not JSON", GlbBuilder().Bytes(&notJson), "not a readable glTF binary"},
      {"accessor past its buffer view",
       Damaged([](GlbBuilder& glb, json&) { glb.json["accessors"][0]["count"] = 4; }),
       "POSITION (accessor 0) reaches past the end of its buffer view"},
      {"accessor offset past its buffer view",
       Damaged([](GlbBuilder& glb, json&) { glb.json["accessors"][0]["byteOffset"] = 8; }),
       "reaches past the end of its buffer view"},
      {"buffer view past its buffer",
       Damaged([](GlbBuilder& glb, json&) { glb.json["bufferViews"][0]["byteLength"] = 4096; }), "buffer"},
      {"index past the vertices", Damaged([](GlbBuilder& glb, json& primitive) {
         // Only the third index, at position 2, is out of range; three vertices allow 0 to 2.
         primitive["indices"] = glb.Indices16({0, 1, 7});
       }),
       "index 7 at 2 is past its 3 vertices"},
      {"indices not whole triangles", Damaged([](GlbBuilder& glb, json& primitive) {
         primitive["indices"] = glb.Indices16({0, 1, 2, 1});
       }),
       "not whole triangles"},
      {"unsupported primitive mode", Damaged([](GlbBuilder&, json& primitive) { primitive["mode"] = 1; }),
       "draws mode 1, not triangles"},
      {"accessor that does not exist",
       Damaged([](GlbBuilder&, json& primitive) { primitive["attributes"]["NORMAL"] = 9; }),
       "NORMAL names accessor 9, which does not exist"},
      {"float indices", Damaged([](GlbBuilder& glb, json& primitive) {
         primitive["indices"] = glb.Floats({0, 1, 2}, "SCALAR");
       }),
       "component type that does not fit"},
      {"colours for fewer vertices", Damaged([](GlbBuilder& glb, json& primitive) {
         // Six floats read as VEC3 are two colours, one fewer than the vertices.
         primitive["attributes"]["COLOR_0"] = glb.Floats({1, 0, 0, 1, 0, 0}, "VEC3");
       }),
       "COLOR_0 (accessor 2) has 2 elements for 3 vertices"},
      {"node that holds itself", SelfHoldingNode(), "node 0 is reached twice"},
      {"node hierarchy too deep", NodeChain(65), "deeper than 64 levels"},
      {"one accessor copied past the vertex limit", ManyCopies(), "more than 4194304 vertices in all"},
      {"no triangles", GlbBuilder().Bytes(), "holds no triangles"},
      {"buffer in another file", Damaged([](GlbBuilder& glb, json&) {
         // A uri makes the buffer refer to a separate file instead of the glb's own binary chunk.
         // The load must fail and quote that name.
         glb.json["buffers"] = {{{"byteLength", 64}, {"uri", "../../secret.bin"}}};
       }),
       "not found : ../../secret.bin"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors from earlier cases would otherwise break the count below.
    _log.Clear();
    const std::string address = "meshes/" + std::string(c.name) + ".glb";
    if (!c.bytes.empty()) Write(address, c.bytes);
    EXPECT_EQ(nullptr, _store.Load<Mesh>(address));
    const std::vector<std::string> errors = _log.Messages(LogLevel::Error);
    // Exactly one error is wanted, so a failure reported at two levels fails too. Stopping here
    // also protects errors[0].
    ASSERT_EQ(1u, errors.size()) << ::testing::PrintToString(_log.Messages());
    EXPECT_NE(std::string::npos, errors[0].find("'" + address + "'")) << errors[0];
    EXPECT_NE(std::string::npos, errors[0].find(c.says)) << errors[0];
  }
}

TEST_F(MeshImportTest, AGlbAskedForAsAnyAssetIsAMeshAndAsTextItsBytes) {
  GlbBuilder glb;
  glb.Scene({glb.Node(glb.Mesh({GlbBuilder::Primitive({{"POSITION", glb.Floats(kTriangle, "VEC3")}})}))});
  const std::string bytes = glb.Bytes();
  Write("meshes/a.GLB", bytes);
  Write("meshes/b.glb", bytes);
  // Asked for as the base type, the file's ending alone decides what is made. The asset's name
  // drops both folder and ending.
  Asset* any = _store.Load<Asset>("meshes/a.GLB");
  ASSERT_NE(nullptr, any) << "the ending compares without case";
  EXPECT_TRUE(any->GetType().IsA<Mesh>());
  EXPECT_EQ("a", any->GetName());
  TextAsset* text = _store.Load<TextAsset>("meshes/b.glb");
  ASSERT_NE(nullptr, text);
  // The bytes include zeros from the header's numbers, so text cut at the first zero would not
  // match.
  EXPECT_EQ(bytes, text->Text());
}

TEST_F(MeshImportTest, AShapeMeshFileStillLoadsAsItsShape) {
  Write("meshes/box.json", R"({"type": "Engine.Mesh", "fields": {"shape": "Capsule", "size": [1, 2, 1]}})");
  Mesh* mesh = _store.Load<Mesh>("meshes/box.json");
  ASSERT_NE(nullptr, mesh);
  EXPECT_EQ(MeshShape::Capsule, mesh->shape);
  // A mesh described by a shape carries only its parameters; submeshes are filled for imported
  // geometry.
  EXPECT_TRUE(mesh->submeshes.empty());
}

}  // namespace
}  // namespace Engine
