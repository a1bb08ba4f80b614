/*
 * Turns the bytes of a glTF binary into a Mesh in three steps: tinygltf parses them into a model,
 * a walk over the node hierarchy lists the primitives with the transform that places each, and the
 * listed primitives are then copied into submeshes. The walk also reads the skin, so the joint
 * count is known before a vertex's joint index is checked against it. Accessor data passes through
 * one reader type, which checks an accessor's whole extent on opening and leaves its element reads
 * unchecked. A failure travels up as false with its reason in one shared error string, and the
 * half-filled mesh is dropped.
 */
#include "platform/rendering/gltf_mesh_import.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/math/matrix4x4.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/skinned_mesh_renderer.h"

namespace Engine {
namespace {

// A file names nothing outside itself: no other file is read on its behalf.
bool NoFileExists(const std::string&, void*) { return false; }
// Hands the path back as it came: with no file access there is nothing to expand it against.
std::string KeepPath(const std::string& path, void*) { return path; }
// Fails the read and names the path, so a model that needs outside data is told apart from a
// damaged one. The text is appended, which keeps whatever err already holds.
bool ReadNoFile(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "the file refers to another file (" + path + "), which is not read\n";
  return false;
}
bool WriteNoFile(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Embedded images are kept undecoded; textures come from PNG files.
bool KeepImageUndecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                        const unsigned char*, int, void*) {
  // True counts the image as loaded, so embedded images do not stop the mesh from being read.
  return true;
}

// Reads one accessor's elements as floats, or as whole numbers for indices, after checking that
// every element lies inside its buffer view and buffer.
class AccessorReader {
 public:
  // Both arguments are kept as references, so the model and the error string must outlive the
  // reader.
  AccessorReader(const tinygltf::Model& model, std::string& error) : _model(model), _error(error) {}

  // False (error set) when the accessor cannot be read as described. allowed: the accepted element
  // types (TINYGLTF_TYPE_*); integers normalized to 0..1 are accepted for non-float components
  // unless wholeNumbers.
  bool Open(int index, const char* what, std::initializer_list<int> allowed, bool wholeNumbers) {
    // The index is signed and an absent one is negative, so both ends are tested before it is
    // used.
    if (index < 0 || index >= static_cast<int>(_model.accessors.size()))
      return Fail(std::string(what) + " names accessor " + std::to_string(index) + ", which does not exist");
    const tinygltf::Accessor& accessor = _model.accessors[index];
    // Stored before the remaining checks, because their messages and later ones from the callers
    // use it to name the accessor.
    _what = std::string(what) + " (accessor " + std::to_string(index) + ")";
    bool typeAllowed = false;
    for (int type : allowed) typeAllowed |= accessor.type == type;
    if (!typeAllowed) return Fail(_what + " has an element type that does not fit");
    // A sparse accessor keeps replacement values outside its buffer view, so reading the view
    // alone would give wrong elements.
    if (accessor.sparse.isSparse) return Fail(_what + " is sparse, which is not read");
    _componentType = accessor.componentType;
    _componentSize = ComponentSize(_componentType);
    if (_componentSize == 0) return Fail(_what + " has an unknown component type");
    // Whole numbers rule out floats and signed bytes and shorts. Otherwise floats pass, as do
    // unsigned bytes and shorts even when they are not marked normalized; the remaining integer
    // types need that mark.
    if (wholeNumbers ? _componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                           _componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
                           _componentType == TINYGLTF_COMPONENT_TYPE_SHORT
                     : _componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !accessor.normalized &&
                           _componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                           _componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
      return Fail(_what + " has a component type that does not fit");
    _components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    _count = accessor.count;
    // An accessor without a buffer view carries a negative index and is refused here as well.
    if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(_model.bufferViews.size()))
      return Fail(_what + " names buffer view " + std::to_string(accessor.bufferView) +
                  ", which does not exist");
    const tinygltf::BufferView& view = _model.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(_model.buffers.size()))
      return Fail(_what + "'s buffer view names buffer " + std::to_string(view.buffer) +
                  ", which does not exist");
    const std::vector<unsigned char>& data = _model.buffers[view.buffer].data;
    const std::uint64_t elementSize = static_cast<std::uint64_t>(_componentSize) * _components;
    // A stride of 0 means the elements are tightly packed, so three floats are then 12 bytes
    // apart.
    _stride = view.byteStride ? view.byteStride : elementSize;
    // A smaller stride would make neighbouring elements overlap.
    if (_stride < elementSize) return Fail(_what + "'s buffer view has a stride smaller than one element");
    if (static_cast<std::uint64_t>(view.byteOffset) + view.byteLength > data.size())
      return Fail(_what + "'s buffer view reaches past the end of its buffer");
    // The last element needs only its own size, not a full stride. Three elements of 12 bytes at
    // stride 16 and offset 4 need 4 + 2 * 16 + 12 = 48 bytes. The empty case is split off because
    // _count - 1 would wrap around at 0.
    const std::uint64_t needed =
        _count == 0 ? 0
                    : static_cast<std::uint64_t>(accessor.byteOffset) + (_count - 1) * _stride + elementSize;
    // The count limit also lets vertex numbers fit the 32-bit indices of a submesh.
    if (_count > std::numeric_limits<std::uint32_t>::max() || needed > view.byteLength)
      return Fail(_what + " reaches past the end of its buffer view");
    // Points into the model's own buffer, so nothing is copied, and the model must not change
    // while the reader is in use.
    _base = data.data() + view.byteOffset + accessor.byteOffset;
    _normalized = accessor.normalized || _componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                  _componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    return true;
  }

  std::size_t Count() const { return _count; }
  int Components() const { return _components; }
  const std::string& What() const { return _what; }

  // Element and component are not checked: Open must have returned true, and the caller stays
  // below Count() and Components(). Integers are scaled by their type's largest value, so an
  // unsigned byte of 255 gives 1 and one of 51 gives 0.2.
  float Float(std::size_t element, int component) const {
    const unsigned char* p = _base + element * _stride + static_cast<std::size_t>(component) * _componentSize;
    switch (_componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return Load<float>(p);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return Load<std::uint8_t>(p) / 255.0f;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return Load<std::uint16_t>(p) / 65535.0f;
      case TINYGLTF_COMPONENT_TYPE_BYTE:
        // Signed types reach one step further down than up: -128 / 127 is about -1.008 and is
        // raised to -1.
        return std::fmax(Load<std::int8_t>(p) / 127.0f, -1.0f);
      case TINYGLTF_COMPONENT_TYPE_SHORT:
        return std::fmax(Load<std::int16_t>(p) / 32767.0f, -1.0f);
      default:
        return static_cast<float>(Load<std::uint32_t>(p)) / 4294967295.0f;
    }
  }

  // Gives the stored integer unscaled, under the same preconditions as Float. Open with
  // wholeNumbers set keeps float data from being read here as bit patterns.
  std::uint32_t Whole(std::size_t element, int component = 0) const {
    const unsigned char* p = _base + element * _stride + static_cast<std::size_t>(component) * _componentSize;
    switch (_componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return Load<std::uint8_t>(p);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return Load<std::uint16_t>(p);
      default:
        return Load<std::uint32_t>(p);
    }
  }

 private:
  template <class T>
  static T Load(const unsigned char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);  // elements need not be aligned
    return value;
  }

  // Bytes per component; 0 marks a type that is not known, which Open turns into a failure before
  // the size is used in any offset.
  static int ComponentSize(int type) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_BYTE:
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
      case TINYGLTF_COMPONENT_TYPE_SHORT:
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
      case TINYGLTF_COMPONENT_TYPE_INT:
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
      default:
        return 0;
    }
  }

  // Replaces the error text and returns false, so a check can fail in a single return statement.
  bool Fail(std::string message) {
    _error = std::move(message);
    return false;
  }

  const tinygltf::Model& _model;
  std::string& _error;
  std::string _what;
  const unsigned char* _base = nullptr;
  std::uint64_t _stride = 0;
  std::size_t _count = 0;
  int _componentType = 0;
  int _componentSize = 0;
  int _components = 0;
  bool _normalized = false;
};

// Gives a node's transform relative to its parent. A full matrix wins over separate parts;
// otherwise each part that is absent takes its neutral value, so a node with none of them yields
// the identity.
Matrix4x4 LocalMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    Matrix4x4 m;
    // glTF stores matrices column by column: element 13 is column 3, row 1, the y of the
    // translation.
    for (int column = 0; column < 4; ++column)
      for (int row = 0; row < 4; ++row) m(row, column) = static_cast<float>(node.matrix[column * 4 + row]);
    return m;
  }
  Vector3 t = node.translation.size() == 3
                  ? Vector3{static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                            static_cast<float>(node.translation[2])}
                  : Vector3::Zero;
  Quaternion r = node.rotation.size() == 4
                     ? Quaternion{static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                                  static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3])}
                     : Quaternion::Identity;
  Vector3 s = node.scale.size() == 3
                  ? Vector3{static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                            static_cast<float>(node.scale[2])}
                  : Vector3::One;
  return Matrix4x4::TRS(t, r, s);
}

// Area-weighted face normals summed at each corner.
void SmoothNormals(Submesh& part) {
  // Starts from zero because the loop below adds to the normals. The indices must already be known
  // to lie below the position count.
  part.normals.assign(part.positions.size(), Vector3::Zero);
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    std::uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
    Vector3 face =
        Vector3::Cross(part.positions[b] - part.positions[a], part.positions[c] - part.positions[a]);
    // The cross product is left unnormalized, since its length is twice the triangle's area and
    // serves as the weight: legs of 3 and 4 at a right angle give length 12 for an area of 6.
    // Vertices are joined only by index, so duplicated positions keep a hard edge.
    part.normals[a] += face;
    part.normals[b] += face;
    part.normals[c] += face;
  }
  // A vertex used by no triangle, or only by triangles without area, has a zero sum and no
  // direction to normalize, so it gets the up vector.
  for (Vector3& n : part.normals) n = n.SqrMagnitude() > 0.0f ? n.Normalized() : Vector3::Up;
}

// Carries one model into one mesh. Read is meant to run once per object, as the placed list and
// the mesh's joints and submeshes only grow.
class GlbReader {
 public:
  GlbReader(const tinygltf::Model& model, Mesh& mesh, std::string& error)
      : _model(model), _mesh(mesh), _error(error) {}

  // Runs the hierarchy walk, the vertex limit and the copying in that order. The limit needs the
  // finished list of placed primitives, and the copying needs the skin that the walk has read.
  bool Read() {
    std::vector<int> roots;
    if (!_model.scenes.empty()) {
      // A file may hold scenes without naming a default; the first one is then used.
      int scene = _model.defaultScene >= 0 ? _model.defaultScene : 0;
      if (scene >= static_cast<int>(_model.scenes.size()))
        return Fail("the default scene " + std::to_string(scene) + " does not exist");
      roots = _model.scenes[scene].nodes;
    } else {
      // Without a scene, every node nobody holds as a child is a root.
      std::vector<bool> held(_model.nodes.size(), false);
      // Child indices out of range are passed over here; VisitNode reports them if it reaches
      // their parent.
      for (const tinygltf::Node& node : _model.nodes)
        for (int child : node.children)
          if (child >= 0 && child < static_cast<int>(held.size())) held[child] = true;
      // Nodes that form a closed cycle all count as held, so none of them becomes a root and the
      // cycle is not visited.
      for (std::size_t i = 0; i < held.size(); ++i)
        if (!held[i]) roots.push_back(static_cast<int>(i));
    }
    _visited.assign(_model.nodes.size(), false);
    for (int root : roots)
      if (!VisitNode(root, Mirror(), 0)) return false;
    // Nodes may share a mesh and primitives an accessor, so a small file could ask for copies without
    // end: the total is checked before anything is copied.
    std::uint64_t vertices = 0;
    // Each count is capped at one above the limit, which is enough to exceed it alone and keeps
    // the sum from wrapping on absurd counts. A missing or bad POSITION adds nothing here, as
    // ReadPrimitive reports it by name.
    for (const Placed& placed : _placed) {
      auto position = placed.primitive->attributes.find("POSITION");
      if (position != placed.primitive->attributes.end() && position->second >= 0 &&
          position->second < static_cast<int>(_model.accessors.size()))
        vertices += std::min<std::uint64_t>(_model.accessors[position->second].count, kMaxVertices + 1);
    }
    if (vertices > kMaxVertices)
      return Fail("it makes more than " + std::to_string(kMaxVertices) + " vertices in all");
    for (const Placed& placed : _placed)
      if (!ReadPrimitive(
              *placed.primitive, placed.world, placed.skinned,
              "primitive " + std::to_string(placed.index) + " of mesh " + std::to_string(placed.mesh)))
        return false;
    if (_mesh.submeshes.empty()) return Fail("it holds no triangles to draw");
    // Begins with the first submesh's box, so that the mesh's default box takes no part in the
    // union.
    _mesh.bounds = _mesh.submeshes.front().bounds;
    for (const Submesh& part : _mesh.submeshes) _mesh.bounds.Encapsulate(part.bounds);
    return true;
  }

 private:
  // Deeper than any figure; a deeper file would only exhaust the stack.
  static constexpr int kMaxDepth = 64;
  // 4194304 vertices, counted over all placed primitives together, with a shared accessor counted
  // each time it is used.
  static constexpr std::size_t kMaxVertices = std::size_t{1} << 22;
  static constexpr std::size_t kMaxJoints = SkinnedMeshRenderer::kMaxJoints;

  // Depth-first walk that lists a node's primitives before those of its children. It copies no
  // vertices, so a bad hierarchy or skin fails before that work begins.
  bool VisitNode(int index, const Matrix4x4& parent, int depth) {
    if (index < 0 || index >= static_cast<int>(_model.nodes.size()))
      return Fail("node " + std::to_string(index) + " does not exist");
    // Roots have depth 0, so depths 0 to 63 pass. This also bounds the recursion.
    if (depth >= kMaxDepth)
      return Fail("the node hierarchy is deeper than " + std::to_string(kMaxDepth) + " levels");
    // A node reached twice would be a cycle or a node with two parents; both are invalid glTF.
    if (_visited[index]) return Fail("node " + std::to_string(index) + " is reached twice in the hierarchy");
    // The mark stays set after the node's children are done, so it catches a second parent as well
    // as a cycle.
    _visited[index] = true;
    const tinygltf::Node& node = _model.nodes[index];
    // The parent stands on the left: a point goes through the node's own transform first. The
    // chain begins with the mirror, so the mirror is applied last.
    const Matrix4x4 world = parent * LocalMatrix(node);
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(_model.meshes.size()))
        return Fail("node " + std::to_string(index) + " names mesh " + std::to_string(node.mesh) +
                    ", which does not exist");
      const tinygltf::Mesh& mesh = _model.meshes[node.mesh];
      // The skin is read only for nodes that draw a mesh, and before any of their primitives is
      // copied.
      if (node.skin >= 0 && !ReadSkin(node.skin)) return false;
      // A skinned mesh lies in its skin's bind space: its node's place in the hierarchy does not move it.
      const Matrix4x4& placedAt = node.skin >= 0 ? Mirror() : world;
      for (std::size_t p = 0; p < mesh.primitives.size(); ++p)
        _placed.push_back({&mesh.primitives[p], placedAt, node.mesh, p, node.skin >= 0});
    }
    for (int child : node.children)
      if (!VisitNode(child, world, depth + 1)) return false;
    return true;
  }

  // The flip in x that every placement begins with. It is its own inverse, which the treatment of
  // the inverse bind matrices relies on.
  static const Matrix4x4& Mirror() {
    static const Matrix4x4 mirror = Matrix4x4::Scale({-1.0f, 1.0f, 1.0f});
    return mirror;
  }

  // One skin per file: the figure's skeleton.
  bool ReadSkin(int index) {
    // The caller has already ruled out a negative index, so only the upper end is tested.
    if (index >= static_cast<int>(_model.skins.size()))
      return Fail("skin " + std::to_string(index) + " does not exist");
    // Several nodes may share the skin. A repeated call succeeds without doing anything; otherwise
    // the joint names would be appended twice and shift the joint count.
    if (_skin >= 0) return index == _skin || Fail("it holds more than one skin");
    _skin = index;
    const tinygltf::Skin& skin = _model.skins[index];
    if (skin.joints.empty()) return Fail("skin " + std::to_string(index) + " has no joints");
    if (skin.joints.size() > kMaxJoints)
      return Fail("skin " + std::to_string(index) + " has " + std::to_string(skin.joints.size()) +
                  " joints, more than " + std::to_string(kMaxJoints));
    // The skin's own order is kept, because the numbers in JOINTS_0 are positions in this list and
    // not node indices.
    for (int joint : skin.joints) {
      if (joint < 0 || joint >= static_cast<int>(_model.nodes.size()))
        return Fail("skin " + std::to_string(index) + " names node " + std::to_string(joint) +
                    " as a joint, which does not exist");
      _mesh.jointNames.push_back(_model.nodes[joint].name);
    }
    // Every joint gets an identity matrix first, which is what glTF prescribes when a skin names
    // no matrices.
    _mesh.inverseBindMatrices.assign(skin.joints.size(), Matrix4x4::Identity);
    if (skin.inverseBindMatrices < 0) return true;
    AccessorReader reader(_model, _error);
    if (!reader.Open(skin.inverseBindMatrices, "the inverse bind matrices", {TINYGLTF_TYPE_MAT4}, false))
      return false;
    // Fewer matrices would make the loop below read past the accessor's checked extent.
    if (reader.Count() != skin.joints.size())
      return Fail(reader.What() + " has " + std::to_string(reader.Count()) + " matrices for " +
                  std::to_string(skin.joints.size()) + " joints");
    // With M the mirror, v a vertex of the file and m its matrix, the mesh holds M * v. The stored
    // M * m * M then gives M * m * v, as the two inner mirrors cancel: the file's result, mirrored
    // once.
    for (std::size_t j = 0; j < skin.joints.size(); ++j) {
      Matrix4x4 m;
      for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) m(row, column) = reader.Float(j, column * 4 + row);
      // Both the mesh and the skeleton are mirrored, so the matrix is mirrored on both sides.
      _mesh.inverseBindMatrices[j] = Mirror() * m * Mirror();
    }
    return true;
  }

  // Fills joints and weights together or leaves both empty. Needs jointNames complete, which the
  // walk before the first ReadPrimitive sees to.
  bool ReadSkinWeights(const tinygltf::Primitive& primitive, bool skinned, std::size_t vertexCount,
                       Submesh& part) {
    auto joints = primitive.attributes.find("JOINTS_0");
    auto weights = primitive.attributes.find("WEIGHTS_0");
    const bool hasJoints = joints != primitive.attributes.end();
    const bool hasWeights = weights != primitive.attributes.end();
    // A primitive without skin data is accepted even below a skinned node; its joint and weight
    // lists stay empty.
    if (!hasJoints && !hasWeights) return true;
    if (hasJoints != hasWeights)
      return Fail(hasJoints ? "it has JOINTS_0 without WEIGHTS_0" : "it has WEIGHTS_0 without JOINTS_0");
    if (!skinned) return Fail("it has JOINTS_0 and WEIGHTS_0 but its node has no skin");
    AccessorReader reader(_model, _error);
    // Tests whichever accessor the reader has open, so it may only run after a successful Open.
    // The || in the callers keeps that order.
    auto countFits = [&]() {
      if (reader.Count() == vertexCount) return true;
      _error = reader.What() + " has " + std::to_string(reader.Count()) + " elements for " +
               std::to_string(vertexCount) + " vertices";
      return false;
    };
    if (!reader.Open(joints->second, "JOINTS_0", {TINYGLTF_TYPE_VEC4}, true) || !countFits()) return false;
    const std::size_t jointCount = _mesh.jointNames.size();
    part.joints.resize(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i)
      for (int c = 0; c < 4; ++c) {
        const std::uint32_t joint = reader.Whole(i, c);
        // Checked before narrowing to 16 bits: a joint number of 65537 would otherwise turn into 1
        // and pass for a real joint.
        if (joint >= jointCount)
          return Fail(reader.What() + ": vertex " + std::to_string(i) + " names joint " +
                      std::to_string(joint) + ", past the skin's " + std::to_string(jointCount) + " joints");
        part.joints[i][static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(joint);
      }
    if (!reader.Open(weights->second, "WEIGHTS_0", {TINYGLTF_TYPE_VEC4}, false) || !countFits()) return false;
    part.weights.resize(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
      float w[4];
      float sum = 0.0f;
      for (int c = 0; c < 4; ++c) {
        w[c] = reader.Float(i, c);
        // The test for finite values is needed because not-a-number compares false with 0 and
        // would slip past the sign test alone.
        if (!std::isfinite(w[c]) || w[c] < 0.0f)
          return Fail(reader.What() + ": vertex " + std::to_string(i) +
                      " has a weight that is negative or not a number");
        sum += w[c];
      }
      // Without this, four zero weights would be divided by zero below.
      if (!(sum > 0.0f))
        return Fail(reader.What() + ": vertex " + std::to_string(i) + "'s weights add up to 0");
      // Quantized weights rarely add up to exactly 1.
      part.weights[i] = {w[0] / sum, w[1] / sum, w[2] / sum, w[3] / sum};
    }
    return true;
  }

  // Builds one submesh: positions, then triangles, then the other attributes, then skin data. Each
  // step uses the vertex count or the indices settled before it. The name serves only the error
  // messages.
  bool ReadPrimitive(const tinygltf::Primitive& primitive, const Matrix4x4& world, bool skinned,
                     const std::string& name) {
    // A negative mode means none was given, and glTF's default is a triangle list.
    const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
    if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
        mode != TINYGLTF_MODE_TRIANGLE_FAN)
      return Fail(name + " draws mode " + std::to_string(mode) + ", not triangles");
    auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) return Fail(name + " has no POSITION");

    // Filled locally and handed to the mesh only at the end, so a failing primitive adds no
    // partial submesh.
    Submesh part;
    AccessorReader reader(_model, _error);
    if (!reader.Open(position->second, "POSITION", {TINYGLTF_TYPE_VEC3}, false)) return Prefixed(name);
    const std::size_t vertexCount = reader.Count();
    part.positions.resize(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i)
      part.positions[i] =
          world.MultiplyPoint3x4({reader.Float(i, 0), reader.Float(i, 1), reader.Float(i, 2)});

    std::vector<std::uint32_t> corners;
    if (primitive.indices >= 0) {
      // Reopening the reader drops its hold on the positions, which have been copied by now; the
      // vertex count was saved for the same reason.
      if (!reader.Open(primitive.indices, "the indices", {TINYGLTF_TYPE_SCALAR}, true)) return Prefixed(name);
      corners.resize(reader.Count());
      for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = reader.Whole(i);
        // Later steps use these values to index the positions without another check.
        if (corners[i] >= vertexCount)
          return Fail(name + ": index " + std::to_string(corners[i]) + " at " + std::to_string(i) +
                      " is past its " + std::to_string(vertexCount) + " vertices");
      }
    } else {
      // Without indices the vertices are taken in order, as if the file had listed 0, 1, 2 and so
      // on.
      corners.resize(vertexCount);
      for (std::size_t i = 0; i < vertexCount; ++i) corners[i] = static_cast<std::uint32_t>(i);
    }
    if (!Triangulate(corners, mode, part.indices))
      return Fail(name + " has " + std::to_string(corners.size()) + " corners, not whole triangles");
    // A mirroring transform turns the winding inside out.
    if (world.Determinant() < 0.0f)
      for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3)
        std::swap(part.indices[i + 1], part.indices[i + 2]);

    // Must follow the winding swap, since computed normals take their side from the corner order.
    // A triangle (0,0,0), (1,0,0), (0,1,0) faces +z; mirrored in x without the swap, its cross
    // product would point to -z.
    if (!ReadAttributes(primitive, world, vertexCount, part)) return Prefixed(name);
    if (!ReadSkinWeights(primitive, skinned, vertexCount, part)) return Prefixed(name);
    // Starting from a real position keeps the origin out of the box unless the part reaches it. A
    // part without vertices gets an empty box at the origin.
    Vector3 min = part.positions.empty() ? Vector3::Zero : part.positions.front(), max = min;
    for (Vector3 p : part.positions) {
      min = Vector3::Min(min, p);
      max = Vector3::Max(max, p);
    }
    part.bounds = Bounds::FromMinMax(min, max);
    _mesh.submeshes.push_back(std::move(part));
    return true;
  }

  // Reads normals, colours and texture coordinates. Only normals are filled in when absent; the
  // other two lists stay empty. An attribute present with a different count than the positions is
  // a failure.
  bool ReadAttributes(const tinygltf::Primitive& primitive, const Matrix4x4& world, std::size_t vertexCount,
                      Submesh& part) {
    AccessorReader reader(_model, _error);
    auto countFits = [&]() {
      if (reader.Count() == vertexCount) return true;
      _error = reader.What() + " has " + std::to_string(reader.Count()) + " elements for " +
               std::to_string(vertexCount) + " vertices";
      return false;
    };
    auto normal = primitive.attributes.find("NORMAL");
    if (normal != primitive.attributes.end()) {
      if (!reader.Open(normal->second, "NORMAL", {TINYGLTF_TYPE_VEC3}, false) || !countFits()) return false;
      // The inverse transpose keeps normals at right angles to the surface under uneven scale. On
      // a surface along (1,-1,0) with normal (1,1,0), doubling x gives (2,-1,0) and the normal
      // (0.5,1,0), whose dot product is still 0.
      const Matrix4x4 normalMatrix = world.Inverse().Transpose();
      part.normals.resize(vertexCount);
      for (std::size_t i = 0; i < vertexCount; ++i) {
        Vector3 n = normalMatrix.MultiplyVector({reader.Float(i, 0), reader.Float(i, 1), reader.Float(i, 2)});
        part.normals[i] = n.SqrMagnitude() > 0.0f ? n.Normalized() : Vector3::Up;
      }
    } else {
      SmoothNormals(part);
    }
    auto color = primitive.attributes.find("COLOR_0");
    if (color != primitive.attributes.end()) {
      if (!reader.Open(color->second, "COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, false) ||
          !countFits())
        return false;
      // A three-component colour has no fourth value to read, so its alpha is set to 1.
      part.colors.resize(vertexCount);
      for (std::size_t i = 0; i < vertexCount; ++i)
        part.colors[i] = {reader.Float(i, 0), reader.Float(i, 1), reader.Float(i, 2),
                          reader.Components() == 4 ? reader.Float(i, 3) : 1.0f};
    }
    auto uv = primitive.attributes.find("TEXCOORD_0");
    if (uv != primitive.attributes.end()) {
      if (!reader.Open(uv->second, "TEXCOORD_0", {TINYGLTF_TYPE_VEC2}, false) || !countFits()) return false;
      part.uvs.resize(vertexCount);
      for (std::size_t i = 0; i < vertexCount; ++i) part.uvs[i] = {reader.Float(i, 0), reader.Float(i, 1)};
    }
    return true;
  }

  // Turns a list, strip or fan into separate triangles. No corners at all count as zero triangles
  // in every mode; a remainder in a list, or one or two corners in a strip or fan, is refused.
  static bool Triangulate(const std::vector<std::uint32_t>& corners, int mode,
                          std::vector<std::uint32_t>& out) {
    const std::size_t n = corners.size();
    if (mode == TINYGLTF_MODE_TRIANGLES) {
      if (n % 3 != 0) return false;
      out = corners;
      return true;
    }
    if (n != 0 && n < 3) return false;
    for (std::size_t i = 2; i < n; ++i) {
      if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
        // Corners 0, 1, 2, 3 become (0,1,2) and (0,2,3): every triangle shares the first corner.
        out.insert(out.end(), {corners[0], corners[i - 1], corners[i]});
      } else if (i % 2 == 0) {
        out.insert(out.end(), {corners[i - 2], corners[i - 1], corners[i]});
      } else {
        // Each step along a strip flips the winding, so odd triangles swap their first two
        // corners: 0, 1, 2, 3 become (0,1,2) and (2,1,3), both facing the same way.
        out.insert(out.end(), {corners[i - 1], corners[i - 2], corners[i]});
      }
    }
    return true;
  }

  // Puts the primitive's name before the reason a called method has left in the error, so it must
  // run after that failure and not in place of Fail.
  bool Prefixed(const std::string& name) {
    _error = name + ": " + _error;
    return false;
  }

  bool Fail(std::string message) {
    _error = std::move(message);
    return false;
  }

  const tinygltf::Model& _model;
  Mesh& _mesh;
  std::string& _error;
  // A primitive where the hierarchy places it, in drawing order.
  struct Placed {
    // Points into the model, which is const here and outlives the reader, so the pointer stays
    // good from the walk to the copying.
    const tinygltf::Primitive* primitive;
    Matrix4x4 world;
    int mesh;
    std::size_t index;
    bool skinned;
  };

  // Index of the skin in use; -1 until a node with a mesh names one.
  int _skin = -1;

  std::vector<bool> _visited;
  std::vector<Placed> _placed;
};

}  // namespace

// Returns null with the reason in error when the bytes do not yield a mesh.
std::unique_ptr<Asset> ImportGlbMesh(const std::string& path, const std::string& bytes, std::string& error) {
  // The loader takes the length as an unsigned int; a larger size would be cut down and only part
  // of the file parsed.
  if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
    error = "the file is too large for a glTF binary";
    return nullptr;
  }
  tinygltf::TinyGLTF loader;
  // Installed before loading, since the loader calls them while it parses.
  loader.SetFsCallbacks({&NoFileExists, &KeepPath, &ReadNoFile, &WriteNoFile, nullptr});
  loader.SetImageLoader(&KeepImageUndecoded, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  if (!loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<unsigned int>(bytes.size()))) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    error = "it is not a readable glTF binary (" + (err.empty() ? std::string("no reason given") : err) + ")";
    return nullptr;
  }
  auto mesh = std::make_unique<Mesh>();
  // The reader has already written the reason to error; returning null frees the partly filled
  // mesh.
  if (!GlbReader(model, *mesh, error).Read()) return nullptr;
  return mesh;
}

}  // namespace Engine
