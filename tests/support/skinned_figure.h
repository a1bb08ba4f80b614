#pragma once
// A small skinned figure for the render tests: three unit cubes in one submesh, coloured by their
// vertices. The base (red, centred at (-2, 0.5, 0)) hangs on joint 0, the root bone at the figure's
// origin; the arm (green, at (0, 2, 0)) on joint 1, the arm bone, at (0, 1.5, 0) in the bind pose;
// the blend (blue, at (2, 0.5, 0)) on both joints, half each.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/color.h"
#include "platform/math/vector4.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render_view.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/skinned_mesh_renderer.h"

namespace GalewayTesting {

inline constexpr Engine::Vector3 kBindBase{-2.0f, 0.5f, 0.0f};
inline constexpr Engine::Vector3 kBindArm{0.0f, 2.0f, 0.0f};
inline constexpr Engine::Vector3 kBindBlend{2.0f, 0.5f, 0.0f};
inline constexpr Engine::Vector3 kArmBone{0.0f, 1.5f, 0.0f};

inline void AddCube(Engine::Submesh& part, Engine::Vector3 centre, Engine::Color color,
                    std::array<std::uint16_t, 4> joints, Engine::Vector4 weights) {
  const Engine::MeshData cube = Engine::BuildBox(Engine::Vector3::One);
  const auto base = static_cast<std::uint32_t>(part.positions.size());
  for (std::size_t i = 0; i < cube.positions.size(); ++i) {
    part.positions.push_back(cube.positions[i] + centre);
    part.normals.push_back(cube.normals[i]);
    part.colors.push_back(color);
    part.joints.push_back(joints);
    part.weights.push_back(weights);
  }
  for (std::uint32_t index : cube.indices) part.indices.push_back(base + index);
}

// jointCount joints, the first two as above, the rest at the origin and weightless; the arm hangs on
// armJoint.
inline std::unique_ptr<Engine::Mesh> SkinnedFigureMesh(int jointCount = 2, std::uint16_t armJoint = 1) {
  auto mesh = std::make_unique<Engine::Mesh>();
  mesh->SetName("three cubes");
  Engine::Submesh& part = mesh->submeshes.emplace_back();
  AddCube(part, kBindBase, {1, 0, 0, 1}, {0, 0, 0, 0}, {1, 0, 0, 0});
  AddCube(part, kBindArm, {0, 1, 0, 1}, {armJoint, 0, 0, 0}, {1, 0, 0, 0});
  AddCube(part, kBindBlend, {0, 0, 1, 1}, {0, armJoint, 0, 0}, {0.5f, 0.5f, 0, 0});
  Engine::Bounds bounds = Engine::Bounds::FromMinMax(part.positions[0], part.positions[0]);
  for (Engine::Vector3 p : part.positions) bounds.Encapsulate(p);
  part.bounds = bounds;
  mesh->bounds = bounds;
  for (int j = 0; j < jointCount; ++j) {
    mesh->jointNames.push_back(j == 0 ? "Root" : "Joint" + std::to_string(j));
    mesh->inverseBindMatrices.push_back(j == armJoint ? Engine::Matrix4x4::Translate(kArmBone * -1.0f)
                                                      : Engine::Matrix4x4::Identity);
  }
  return mesh;
}

struct Skeleton {
  Engine::Transform* root = nullptr;
  Engine::Transform* arm = nullptr;
};

// A root bone under parent at local, with the arm bone in its bind place under it.
inline Skeleton AddSkeleton(Engine::Transform* parent, Engine::Vector3 local) {
  Skeleton s;
  s.root = Engine::SceneObject::Create("Root")->GetTransform();
  if (parent) s.root->SetParent(parent, false);
  s.root->SetLocalPosition(local);
  s.arm = Engine::SceneObject::Create("Arm")->GetTransform();
  s.arm->SetParent(s.root, false);
  s.arm->SetLocalPosition(kArmBone);
  return s;
}

// The colour of the pixel a world point lands on in an RGBA8 picture (top row first) taken from
// view; false when the point is off the picture.
inline bool PixelAt(const std::vector<std::uint8_t>& rgba, int width, int height,
                    const Engine::RenderView& view, Engine::Vector3 world, Engine::Color& color) {
  const Engine::Vector4 clip = view.ViewProjectionMatrix() * Engine::Vector4{world.x, world.y, world.z, 1.0f};
  const int column = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width));
  const int row = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height));
  if (clip.w <= 0.0f || column < 0 || column >= width || row < 0 || row >= height) return false;
  const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(column)) *
                                            4;
  color = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
  return true;
}

}  // namespace GalewayTesting
