// Skinned meshes from ".glb" files: joints, weights and the skin's inverse bind matrices, and a clear
// error for each way they can be broken.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/log/log_sinks.h"
#include "platform/rendering/mesh.h"
#include "support/glb_builder.h"
#include "support/temp_dir.h"

namespace Engine {
namespace {

using GalewayTesting::GlbBuilder;
using nlohmann::json;

// A triangle skinned to two joints, Root and Arm (Arm one up from Root at x 1); its node is moved, which
// a skinned mesh ignores. edit changes the file before it is written.
std::string SkinnedTriangle(const std::function<void(GlbBuilder&, json& primitive)>& edit = {}) {
  // The order of the calls sets the accessor numbers: positions 0, joints 1, weights 2, inverse
  // binds 3. The error cases further down rely on these numbers, so a new accessor here would
  // shift them.
  GlbBuilder glb;
  int positions = glb.Floats({0, 0, 0, 1, 0, 0, 1, 2, 0}, "VEC3");
  // Four joint slots for each of the three vertices, 12 bytes in all, which is why type and count
  // are then set to three VEC4. Vertex 1 names joints 0 and 1, the others one joint each.
  int joints = glb.Indices8({0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0});
  glb.json["accessors"][joints]["type"] = "VEC4";
  glb.json["accessors"][joints]["count"] = 3;
  // Vertex 1's weights are 2 and 2, which add up to 4, so a loader that scales them to a sum of 1
  // must give 0.5 each.
  int weights = glb.Floats({1, 0, 0, 0, 2, 2, 0, 0, 1, 0, 0, 0}, "VEC4");
  // Column-major inverses of the joints' bind poses: Root at the origin, Arm at (1, 2, 0).
  int inverseBinds = glb.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,  0,  0, 1,  //
                                 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, 0, 1},
                                "MAT4");
  // The 32 floats are two matrices of 16, one for each joint.
  glb.json["accessors"][inverseBinds]["count"] = 2;
  json primitive =
      GlbBuilder::Primitive({{"POSITION", positions}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}});
  // Runs once the four accessors exist and before the primitive goes into the mesh, so an edit can
  // change either. An accessor that edit adds gets number 4. Nodes and skins do not exist yet at
  // this point.
  if (edit) edit(glb, primitive);
  int mesh = glb.Mesh({primitive});
  // The Arm is made before the Root because the Root's children list needs its index. Together
  // their translations put the Arm at (1, 2, 0), the point its inverse bind matrix takes back to
  // the origin.
  int arm = glb.Node(-1, {{"name", "Arm"}, {"translation", {0, 2, 0}}});
  int root = glb.Node(-1, {{"name", "Root"}, {"translation", {1, 0, 0}}, {"children", {arm}}});
  // The order here gives the joints their numbers: a 0 in JOINTS_0 means Root and a 1 means Arm.
  // The inverse bind matrices follow the same order.
  glb.json["skins"] = {{{"joints", {root, arm}}, {"inverseBindMatrices", inverseBinds}}};
  int body = glb.Node(mesh, {{"skin", 0}, {"translation", {0, 0, 5}}});
  glb.Scene({root, body});
  return glb.Bytes();
}

// Writes each file into a temporary directory and loads it back through a store rooted there. The
// store is built from _tmp's path, so _tmp has to be declared before it; it is then also destroyed
// after the store.
class SkinnedMeshImportTest : public ::testing::Test {
 protected:
  const Mesh* Load(const std::string& address, const std::string& bytes) {
    std::filesystem::path full = _tmp.Root() / address;
    std::filesystem::create_directories(full.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the store reads them.
    std::ofstream(full, std::ios::binary) << bytes;
    return _store.Load<Mesh>(address);
  }

  GalewayTesting::TempDir _tmp{"skinned_glb"};
  Runtime _runtime;
  AssetStore _store{_tmp.Root().string()};
  CaptureLogSink _log;
};

TEST_F(SkinnedMeshImportTest, JointsWeightsAndInverseBindMatricesAreReadInTheEnginesFrame) {
  const Mesh* mesh = Load("meshes/arm.glb", SkinnedTriangle());
  ASSERT_TRUE(mesh) << ::testing::PrintToString(_log.Messages());
  EXPECT_EQ((std::vector<std::string>{"Root", "Arm"}), mesh->jointNames);
  ASSERT_EQ(1u, mesh->submeshes.size());
  const Submesh& part = mesh->submeshes[0];
  // These two checks stop the test before the indexing below could run past the end.
  ASSERT_EQ(3u, part.joints.size());
  ASSERT_EQ(3u, part.weights.size());
  EXPECT_EQ((std::array<std::uint16_t, 4>{0, 1, 0, 0}), part.joints[1]);
  EXPECT_EQ((std::array<std::uint16_t, 4>{1, 0, 0, 0}), part.joints[2]);
  EXPECT_FLOAT_EQ(0.5f, part.weights[1].x) << "weights are brought to add up to 1";
  EXPECT_FLOAT_EQ(0.5f, part.weights[1].y);
  EXPECT_FLOAT_EQ(-1.0f, part.positions[2].x) << "mirrored in x, and not moved by its node";
  EXPECT_FLOAT_EQ(0.0f, part.positions[2].z);
  ASSERT_EQ(2u, mesh->inverseBindMatrices.size());
  // The Arm's bind pose mirrored: at (-1, 2, 0), so its inverse moves by (1, -2, 0).
  const Vector3 armInEngine{-1.0f, 2.0f, 0.0f};
  const Vector3 local = mesh->inverseBindMatrices[1].MultiplyPoint3x4(armInEngine);
  EXPECT_NEAR(0.0f, local.x, 1e-6f);
  EXPECT_NEAR(0.0f, local.y, 1e-6f);
  EXPECT_NEAR(0.0f, local.z, 1e-6f);
}

TEST_F(SkinnedMeshImportTest, BrokenJointsOrWeightsAreALoadErrorSayingWhat) {
  struct ErrorCase {
    const char* name;
    std::string bytes;
    const char* says;
  };
  // Each case breaks one thing in the file that otherwise loads. Replaced attributes appear as
  // accessor 4 in the messages; the last case instead shortens accessor 3, the inverse bind
  // matrices, in place.
  const ErrorCase cases[] = {
      {"joint past the skin", SkinnedTriangle([](GlbBuilder& glb, json& primitive) {
         int joints = glb.Indices8({0, 0, 0, 0, 0, 7, 0, 0, 1, 0, 0, 0});
         glb.json["accessors"][joints]["type"] = "VEC4";
         glb.json["accessors"][joints]["count"] = 3;
         primitive["attributes"]["JOINTS_0"] = joints;
       }),
       "vertex 1 names joint 7, past the skin's 2 joints"},
      {"float joints", SkinnedTriangle([](GlbBuilder& glb, json& primitive) {
         // Twelve floats still make three VEC4 elements, so the count fits and the component type
         // is what is wrong.
         primitive["attributes"]["JOINTS_0"] = glb.Floats(std::vector<float>(12, 0.0f), "VEC4");
       }),
       "JOINTS_0 (accessor 4) has a component type that does not fit"},
      {"negative weight", SkinnedTriangle([](GlbBuilder& glb, json& primitive) {
         // Vertex 1's weights, 1 and -1, also add up to 0, so the expected message shows that the
         // sign is reported rather than the sum.
         primitive["attributes"]["WEIGHTS_0"] = glb.Floats({1, 0, 0, 0, 1, -1, 0, 0, 1, 0, 0, 0}, "VEC4");
       }),
       "vertex 1 has a weight that is negative"},
      {"weights of nothing", SkinnedTriangle([](GlbBuilder& glb, json& primitive) {
         primitive["attributes"]["WEIGHTS_0"] = glb.Floats({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, "VEC4");
       }),
       "vertex 2's weights add up to 0"},
      {"weights for fewer vertices", SkinnedTriangle([](GlbBuilder& glb, json& primitive) {
         primitive["attributes"]["WEIGHTS_0"] = glb.Floats({1, 0, 0, 0}, "VEC4");
       }),
       "WEIGHTS_0 (accessor 4) has 1 elements for 3 vertices"},
      {"joints without weights",
       SkinnedTriangle([](GlbBuilder&, json& primitive) { primitive["attributes"].erase("WEIGHTS_0"); }),
       "JOINTS_0 without WEIGHTS_0"},
      {"inverse binds for one joint",
       SkinnedTriangle([](GlbBuilder& glb, json&) { glb.json["accessors"][3]["count"] = 1; }),
       "has 1 matrices for 2 joints"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the errors of earlier cases would count towards the single error expected
    // below.
    _log.Clear();
    const std::string address = "meshes/" + std::string(c.name) + ".glb";
    EXPECT_EQ(nullptr, Load(address, c.bytes));
    const std::vector<std::string> errors = _log.Messages(LogLevel::Error);
    ASSERT_EQ(1u, errors.size()) << ::testing::PrintToString(_log.Messages());
    EXPECT_NE(std::string::npos, errors[0].find("'" + address + "'")) << errors[0];
    EXPECT_NE(std::string::npos, errors[0].find(c.says)) << errors[0];
  }
}

// The joints and weights are well formed here, three vertices all on joint 0. What is missing is a
// skin on the node, so the joint numbers have nothing to refer to.
TEST_F(SkinnedMeshImportTest, WeightsOnANodeWithoutASkinAreAnError) {
  GlbBuilder glb;
  int positions = glb.Floats({0, 0, 0, 1, 0, 0, 1, 2, 0}, "VEC3");
  int weights = glb.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
  int joints = glb.Indices8(std::vector<std::uint8_t>(12, 0));
  glb.json["accessors"][joints]["type"] = "VEC4";
  glb.json["accessors"][joints]["count"] = 3;
  glb.Scene({glb.Node(glb.Mesh(
      {GlbBuilder::Primitive({{"POSITION", positions}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}})}))});
  EXPECT_EQ(nullptr, Load("meshes/unskinned.glb", glb.Bytes()));
  const auto errors = _log.Messages(LogLevel::Error);
  ASSERT_EQ(1u, errors.size());
  EXPECT_NE(std::string::npos, errors[0].find("its node has no skin")) << errors[0];
}

}  // namespace
}  // namespace Engine
