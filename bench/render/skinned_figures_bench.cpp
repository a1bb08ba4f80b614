// Eight figures of one 20-joint mesh standing on a floor, posed anew every frame, on the offscreen
// renderer (Mesa's llvmpipe with LP_NUM_THREADS=2 unless the environment says otherwise):
//
//   BM_SkinnedFiguresFrame/0   drawn by plain renderers, in their bind pose: the frame without skinning
//   BM_SkinnedFiguresFrame/1   drawn by skinned mesh renderers following their bones, shadows too
//
// Each reports draw calls, skinned instances, triangles and heap allocations per steady frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics_scene/collider.h"
#include "platform/render/mesh_data.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_environment.h"
#include "platform/rendering/skinned_mesh_renderer.h"

namespace {

constexpr int kFigures = 8;
constexpr int kJoints = 20;
constexpr float kSegment = 0.4f;

// A chain of joints kSegment apart up y, one cylinder per joint around it, each vertex weighted
// between its joint and the one below.
std::unique_ptr<Engine::Mesh> ChainMesh() {
  auto mesh = std::make_unique<Engine::Mesh>();
  Engine::Submesh& part = mesh->submeshes.emplace_back();
  const Engine::MeshData piece = Engine::BuildCylinder(0.18f, kSegment, 16);
  for (int j = 0; j < kJoints; ++j) {
    const float base = static_cast<float>(j) * kSegment;
    const auto first = static_cast<std::uint32_t>(part.positions.size());
    for (std::size_t i = 0; i < piece.positions.size(); ++i) {
      const Engine::Vector3 p = piece.positions[i] + Engine::Vector3{0, base + kSegment * 0.5f, 0};
      part.positions.push_back(p);
      part.normals.push_back(piece.normals[i]);
      const float lower = j == 0 ? 0.0f : 0.5f * (1.0f - (p.y - base) / kSegment);
      part.joints.push_back(
          {static_cast<std::uint16_t>(j), static_cast<std::uint16_t>(j == 0 ? 0 : j - 1), 0, 0});
      part.weights.push_back({1.0f - lower, lower, 0, 0});
    }
    for (std::uint32_t index : piece.indices) part.indices.push_back(first + index);
    mesh->jointNames.push_back("Joint" + std::to_string(j));
    mesh->inverseBindMatrices.push_back(Engine::Matrix4x4::Translate({0, -base, 0}));
  }
  Engine::Bounds bounds = Engine::Bounds::FromMinMax(part.positions[0], part.positions[0]);
  for (Engine::Vector3 p : part.positions) bounds.Encapsulate(p);
  part.bounds = bounds;
  mesh->bounds = bounds;
  return mesh;
}

void BM_SkinnedFiguresFrame(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  const bool skinned = state.range(0) != 0;
  Engine::Runtime runtime;
  std::string error;
  auto renderer = Engine::OffscreenRenderer::Create(540, 960, error);
  if (!renderer) {
    state.SkipWithError(("no offscreen rendering here: " + error).c_str());
    return;
  }
  Engine::SceneObject::Create("environment")->AddComponent<Engine::RenderEnvironment>();
  Engine::Material floorLook, bodyLook;
  bodyLook.color = {0.9f, 0.4f, 0.2f, 1.0f};
  Engine::SceneObject* floor = Engine::SceneObject::Create("floor");
  floor->GetTransform()->SetPosition({0, -0.5f, 10});
  floor->AddComponent<Engine::BoxCollider>()->size = {40, 1, 40};
  floor->AddComponent<Engine::Renderer>()->materials = {Engine::Ref<Engine::Material>(&floorLook)};

  const auto mesh = ChainMesh();
  std::vector<Engine::Transform*> bones;
  for (int f = 0; f < kFigures; ++f) {
    Engine::SceneObject* figure = Engine::SceneObject::Create("Figure");
    figure->GetTransform()->SetPosition({static_cast<float>(f % 4) * 2.0f - 3.0f, 0, 8.0f + (f / 4) * 3.0f});
    Engine::Renderer* look = skinned ? figure->AddComponent<Engine::SkinnedMeshRenderer>()
                                     : figure->AddComponent<Engine::Renderer>();
    look->mesh = Engine::Ref<Engine::Mesh>(mesh.get());
    look->materials = {Engine::Ref<Engine::Material>(&bodyLook)};
    Engine::Transform* parent = figure->GetTransform();
    std::vector<Engine::Ref<Engine::Transform>> chain;
    for (int j = 0; j < kJoints; ++j) {
      Engine::Transform* bone = Engine::SceneObject::Create("Joint")->GetTransform();
      bone->SetParent(parent, false);
      bone->SetLocalPosition({0, j == 0 ? 0.0f : kSegment, 0});
      chain.push_back(bone);
      bones.push_back(bone);
      parent = bone;
    }
    if (skinned) static_cast<Engine::SkinnedMeshRenderer*>(look)->bones = chain;
  }
  Engine::RenderView view;
  view.position = {0, 5, 0};
  view.rotation = Engine::Quaternion::Euler(25, 0, 0);

  int frame = 0;
  auto pose = [&] {
    const float t = static_cast<float>(frame++) / 60.0f;
    for (std::size_t b = 0; b < bones.size(); ++b)
      bones[b]->SetLocalRotation(Engine::Quaternion::Euler(
          0, 0, 8.0f * std::sin(t * 3.0f + static_cast<float>(b % kJoints) * 0.4f)));
  };
  Engine::FrameStats stats;
  // The first frames upload the meshes, and the driver compiles its shader variants on first use.
  for (int i = 0; i < 3; ++i) {
    pose();
    stats = renderer->Render(view);
  }
  const std::uint64_t allocationsBefore = HeapAllocationCount();
  for (auto _ : state) {
    pose();
    stats = renderer->Render(view);
  }
  const double steadyAllocations = static_cast<double>(HeapAllocationCount() - allocationsBefore);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["skinned"] = stats.skinned;
  state.counters["triangles"] = stats.triangles;
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["allocs_per_frame"] = steadyAllocations / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SkinnedFiguresFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
