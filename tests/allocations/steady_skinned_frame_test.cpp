// Pictures of skinned figures whose bones move every frame allocate nothing once the meshes are on
// the GPU: their joint matrices, the culling by pose and the shadow pass reuse their buffers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "platform/core/runtime.h"
#include "platform/render/offscreen_renderer.h"
#include "support/skinned_figure.h"

namespace {

TEST(SteadySkinnedFrame, PosedSkinnedFiguresDrawnFrameAfterFrameAllocateNothing) {
  Engine::Runtime runtime;
  std::string error;
  auto renderer = Engine::OffscreenRenderer::Create(90, 160, error);
  if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
  const auto mesh = GalewayTesting::SkinnedFigureMesh();
  Engine::Material look;
  std::vector<GalewayTesting::Skeleton> skeletons;
  for (int f = 0; f < 8; ++f) {
    Engine::SceneObject* figure = Engine::SceneObject::Create("Figure");
    figure->GetTransform()->SetPosition(
        {static_cast<float>(f % 4) * 3.0f - 4.5f, -1.5f, 14.0f + (f / 4) * 6.0f});
    skeletons.push_back(GalewayTesting::AddSkeleton(figure->GetTransform(), {}));
    auto* skin = figure->AddComponent<Engine::SkinnedMeshRenderer>();
    skin->mesh = Engine::Ref<Engine::Mesh>(mesh.get());
    skin->materials = {Engine::Ref<Engine::Material>(&look)};
    skin->bones = {skeletons.back().root, skeletons.back().arm};
  }
  // Arms swing, and every other frame half the figures step far out of view and back, so the lists
  // hold fewer figures, then more.
  auto pose = [&](int frame) {
    for (std::size_t f = 0; f < skeletons.size(); ++f) {
      const bool away = f % 2 == 0 && frame % 2 == 1;
      skeletons[f].root->SetLocalPosition({away ? 500.0f : 0.0f, 0, 0});
      skeletons[f].arm->SetLocalPosition(GalewayTesting::kArmBone +
                                         Engine::Vector3{std::sin(static_cast<float>(frame) * 0.1f), 0, 0});
    }
  };
  Engine::RenderView view;
  for (int frame = 0; frame < 4; ++frame) {
    pose(frame);
    EXPECT_EQ(frame % 2 == 0 ? 8 : 4, renderer->Render(view).skinned);
  }
  const std::uint64_t before = HeapAllocationCount();
  for (int frame = 4; frame < 64; ++frame) {
    pose(frame);
    renderer->Render(view);
  }
  EXPECT_EQ(0u, HeapAllocationCount() - before);
}

}  // namespace
