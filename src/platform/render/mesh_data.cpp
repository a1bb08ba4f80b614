/*
 * Builds flat-shaded triangle meshes and checks whether a mesh encloses a volume. The round shapes
 * describe a profile that Revolve sweeps about y; they, the box and the plane go through
 * AddFlatQuad, and that and the triangle soup end in AddFlatTriangle, which settles normal and
 * winding. Each builder computes the bounds last, once the positions are complete, and leaves
 * colours, texture coordinates and joints empty.
 */
#include "platform/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>

namespace Engine {
namespace {

// Appends one triangle with its own vertices and face normal, so shading stays flat. Every shape here
// is convex around the origin, so the normal is turned to point away from it (or along `outward`).
void AddFlatTriangle(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 outward = {}) {
  Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
  if (normal.SqrMagnitude() == 0.0f) return;  // degenerate at a pole
  // The sum points from the origin towards the triangle's centre; its length doesn't matter, as
  // only the sign of the dot product is used.
  if (outward.SqrMagnitude() == 0.0f) outward = a + b + c;
  // Normal and corner order are turned together, so the front face, counter-clockwise from
  // outside, stays on the side the normal points to.
  if (Vector3::Dot(normal, outward) < 0.0f) {
    normal = normal * -1.0f;
    std::swap(b, c);
  }
  auto base = static_cast<std::uint32_t>(mesh.positions.size());
  for (Vector3 p : {a, b, c}) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(normal);
  }
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// Splits the quad along a to c, so the corners must be given in order around the rim, in either
// direction.
void AddFlatQuad(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward = {}) {
  AddFlatTriangle(mesh, a, b, c, outward);
  AddFlatTriangle(mesh, a, c, d, outward);
}

// A surface of revolution about y given by its profile (radius, height) from bottom to top.
MeshData Revolve(const std::vector<std::pair<float, float>>& profile, int segments) {
  MeshData mesh;
  // Fewer than three sides would enclose no volume.
  segments = std::max(segments, 3);
  auto at = [&](std::size_t row, int column) {
    // The modulo gives the last column exactly the first one's angle, 0 instead of a rounded full
    // turn, so the seam closes without a gap.
    float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(column % segments) / segments;
    auto [radius, height] = profile[row];
    return Vector3{radius * std::cos(angle), height, radius * std::sin(angle)};
  };
  // Where a radius is 0, as at a cylinder's ends, two corners of the quad coincide and one of its
  // two triangles is dropped as degenerate.
  for (std::size_t row = 0; row + 1 < profile.size(); ++row)
    for (int column = 0; column < segments; ++column)
      AddFlatQuad(mesh, at(row, column), at(row + 1, column), at(row + 1, column + 1), at(row, column + 1));
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace

bool MeshData::IsClosed() const {
  if (indices.empty() || indices.size() % 3 != 0) return false;
  // Flat-shaded meshes repeat a corner once per face, so corners are matched by position (to a
  // hundredth of a millimetre), not by index.
  std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::uint32_t> corners;
  std::vector<std::uint32_t> corner(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vector3 p = positions[i];
    auto key = std::make_tuple(std::llround(p.x * 1e5), std::llround(p.y * 1e5), std::llround(p.z * 1e5));
    // A position seen before keeps its number, so a box's 36 vertices come down to 8 corners.
    corner[i] = corners.emplace(key, static_cast<std::uint32_t>(corners.size())).first->second;
  }
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;  // directed: +1 each way it is run
  for (std::size_t t = 0; t < indices.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      const std::uint32_t a = indices[t + e], b = indices[t + (e + 1) % 3];
      if (a >= positions.size() || b >= positions.size()) return false;
      const std::uint32_t ca = corner[a], cb = corner[b];
      if (ca == cb) continue;  // a degenerate edge hides nothing
      // Running an edge twice in one direction means that more than two triangles meet there or
      // that two neighbours disagree on their winding.
      if (++edges[{ca, cb}] > 1) return false;
    }
  }
  // No edge counts more than 1 by now, so finding the reverse proves exactly one partner. A plane
  // fails here, as its outer edges have none.
  for (const auto& [edge, count] : edges)
    if (!edges.contains({edge.second, edge.first})) return false;
  return true;
}

void MeshData::RecalculateBounds() {
  if (positions.empty()) {
    bounds = Bounds();
    return;
  }
  // Starting from a real position, not from zero, keeps the origin out of the box of a mesh that
  // lies away from it.
  Vector3 min = positions[0];
  Vector3 max = positions[0];
  for (Vector3 p : positions) {
    min = Vector3::Min(min, p);
    max = Vector3::Max(max, p);
  }
  bounds = Bounds::FromMinMax(min, max);
}

MeshData BuildBox(Vector3 size) {
  MeshData mesh;
  Vector3 h = size * 0.5f;
  // The bits of i choose the sides: 1 for +x, 2 for +y, 4 for +z, so corner 5 is (+x, -y, +z).
  auto corner = [&](int i) {
    return Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
  };
  // Each face's corners run one way round its outward normal.
  constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& face : kFaces)
    AddFlatQuad(mesh, corner(face[0]), corner(face[1]), corner(face[2]), corner(face[3]));
  mesh.RecalculateBounds();
  return mesh;
}

MeshData BuildPlane(float width, float length) {
  MeshData mesh;
  float x = width * 0.5f;
  float z = length * 0.5f;
  // The plane passes through the origin, so the sum of its corners is at right angles to the
  // normal and can't tell up from down; the direction is given instead.
  AddFlatQuad(mesh, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, Vector3::Up);
  mesh.RecalculateBounds();
  return mesh;
}

MeshData BuildSphere(float radius, int segments) {
  int rings = std::max(segments / 2, 2);
  std::vector<std::pair<float, float>> profile;
  // Runs from -90 to 90 degrees: 12 segments give 6 rings, 30 degrees apart.
  for (int i = 0; i <= rings; ++i) {
    float angle = std::numbers::pi_v<float> * (static_cast<float>(i) / rings - 0.5f);
    profile.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  return Revolve(profile, segments);
}

MeshData BuildCapsule(float radius, float height, int segments) {
  // Half the straight part: radius 0.5 and height 2 give 0.5. A height below the diameter gives 0,
  // which leaves a sphere.
  float half = std::max(height * 0.5f - radius, 0.0f);
  int rings = std::max(segments / 4, 1);
  std::vector<std::pair<float, float>> profile;
  for (int i = 0; i <= rings; ++i) {
    float angle = 0.5f * std::numbers::pi_v<float> * (static_cast<float>(i) / rings - 1.0f);
    profile.emplace_back(radius * std::cos(angle), -half + radius * std::sin(angle));
  }
  // The lower cap ends and the upper one begins at full radius, so the strip Revolve lays between
  // those two rows is the straight side.
  for (int i = 0; i <= rings; ++i) {
    float angle = 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / rings;
    profile.emplace_back(radius * std::cos(angle), half + radius * std::sin(angle));
  }
  return Revolve(profile, segments);
}

MeshData BuildCylinder(float radius, float height, int segments) {
  float h = height * 0.5f;
  // Starting and ending at radius 0 closes both ends with discs.
  return Revolve({{0.0f, -h}, {radius, -h}, {radius, h}, {0.0f, h}}, segments);
}

MeshData BuildTriangleSoup(const std::vector<Vector3>& vertices, const std::vector<std::int32_t>& triangles) {
  MeshData mesh;
  auto valid = [&](std::int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < vertices.size(); };
  // One or two indices left over at the end are ignored.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    std::int32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (!valid(a) || !valid(b) || !valid(c)) continue;
    Vector3 pa = vertices[a], pb = vertices[b], pc = vertices[c];
    // The triangle's own cross product as the outward direction keeps the given winding; the
    // default would turn the triangle away from the origin.
    AddFlatTriangle(mesh, pa, pb, pc, Vector3::Cross(pb - pa, pc - pa));
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace Engine
