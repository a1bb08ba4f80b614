// Particles as the picture shows them: the billboards gathered for a view, and soft puffs drawn
// offscreen where a playing system's particles are.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/particles/particle_system.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/particle_renderer.h"

namespace Engine {
namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 160;

// A system that has laid one still particle of the given look at its object's place.
ParticleSystem* Puff(Runtime& runtime, Vector3 at, float size, Color color) {
  auto* system = SceneObject::Create("puff")->AddComponent<ParticleSystem>();
  system->GetTransform()->SetPosition(at);
  system->simulationSpace = ParticleSpace::World;
  system->shape = ParticleShape::Sphere;
  system->shapeRadius = 0.0f;
  system->startSpeed = 0.0f;
  system->startSize = size;
  system->startColor = color;
  system->startLifetime = 100.0f;
  system->rateOverTime = 4.0f;
  system->duration = 0.25f;
  system->looping = false;
  system->Play();
  return system;
}

TEST(BillboardListTest, GathersEveryLiveParticleInFrontOfTheViewFarthestFirst) {
  Runtime runtime;
  ParticleSystem* near = Puff(runtime, {0, 0, 3}, 1.0f, Color::Red);
  Puff(runtime, {1, 0, 9}, 2.0f, Color::Green);
  Puff(runtime, {0, 0, -4}, 1.0f, Color::Blue);  // behind the view
  ParticleSystem* faded = Puff(runtime, {0, 0, 6}, 1.0f, Color::White.WithAlpha(0.0f));
  runtime.RunFrame(0.25f);
  RenderView view;
  BillboardList list;
  list.Gather(view);
  ASSERT_EQ(2u, list.Items().size());
  EXPECT_EQ(9.0f, list.Items()[0].depth);
  EXPECT_EQ(2.0f, list.Items()[0].size);
  EXPECT_EQ(3.0f, list.Items()[1].depth);

  // Turned round, the one behind is the only one in front.
  view.rotation = Quaternion::Euler(0, 180, 0);
  list.Gather(view);
  ASSERT_EQ(1u, list.Items().size());
  EXPECT_NEAR(4.0f, list.Items()[0].depth, 1e-5f);

  // A disabled system is not drawn, whatever particles it still holds.
  near->SetEnabled(false);
  faded->startColor = Color::White;
  view.rotation = Quaternion::Identity;
  list.Gather(view);
  EXPECT_EQ(1u, list.Items().size());
}

class ParticlePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    renderer = OffscreenRenderer::Create(kWidth, kHeight, error);
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here, particle picture tests skipped: " << error;
  }

  // Red above the other channels at the pixel a world point lands on.
  float Redness(Vector3 world) const {
    RenderView v = view;
    v.aspect = static_cast<float>(kWidth) / kHeight;
    const Vector4 clip = v.ViewProjectionMatrix() * Vector4{world.x, world.y, world.z, 1.0f};
    const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
    const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kHeight);
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
    return (p[0] - 0.5f * (p[1] + p[2])) / 255.0f;
  }

  Runtime runtime;
  std::unique_ptr<OffscreenRenderer> renderer;
  std::vector<std::uint8_t> pixels;
  RenderView view;
};

TEST_F(ParticlePictureTest, APlayingSystemDrawsSoftPuffsWhereItsParticlesAre) {
  ParticleSystem* system = Puff(runtime, {0, 0, 10}, 4.0f, Color::Red);
  runtime.RunFrame(0.25f);
  FrameStats stats = renderer->Render(view);
  renderer->ReadPixels(pixels);
  EXPECT_EQ(1, stats.particles);
  const float centre = Redness({0, 0, 10});
  const float halfway = Redness({1, 0, 10});
  const float rim = Redness({1.9f, 0, 10});
  EXPECT_GT(centre, 0.5f);
  // Soft: the puff thins out towards its rim instead of ending in a hard edge.
  EXPECT_GT(centre, halfway + 0.1f);
  EXPECT_GT(halfway, rim + 0.1f);
  EXPECT_LT(rim, 0.1f);
  EXPECT_LT(Redness({3, 0, 10}), 0.02f);
  EXPECT_LT(Redness({0, 3, 10}), 0.02f);

  system->Clear();
  stats = renderer->Render(view);
  renderer->ReadPixels(pixels);
  EXPECT_EQ(0, stats.particles);
  EXPECT_LT(Redness({0, 0, 10}), 0.02f);
}

}  // namespace
}  // namespace Engine
