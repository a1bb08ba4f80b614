// The kit's small behaviours allocate nothing in a steady frame: a stay timer waiting on a visitor,
// idle relays, a billboard turning towards a moving camera while its visibility is asked every
// frame, and a looping scale effect.

#include <gtest/gtest.h>

#include <cstdint>

#include "counting_allocator.h"
#include "kit/core/behaviours/look_at_camera.h"
#include "kit/core/behaviours/on_enter_trigger.h"
#include "kit/core/behaviours/on_visibility_changed_controller.h"
#include "kit/core/behaviours/trigger_controller.h"
#include "kit/core/effects/async_scale_effect.h"
#include "platform/camera/camera.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics_scene/collider.h"
#include "platform/render/visibility_system.h"
#include "platform/rendering/material.h"
#include "platform/rendering/renderer.h"

namespace {

using Engine::SceneObject;

// Sets up four scene objects whose behaviours keep working without finishing, lets them settle,
// then compares the heap allocation count before and after 300 frames. The trigger contact and the
// effect start between two ten-frame warm-ups, so their start-up costs fall outside the
// measurement. The closing checks on the timer, the visibility and the scale show that the zero
// came from behaviours at work, not from idle ones.
TEST(SteadyKitBehavioursFrame, WaitingTimerBillboardAndLoopingEffectAllocateNothing) {
  Engine::Runtime runtime;
  Engine::VisibilitySystem::Get();
  Engine::Material material;
  SceneObject* cameraObject = SceneObject::Create("camera");
  auto* camera = cameraObject->AddComponent<Engine::Camera>();
  camera->isMain = true;

  SceneObject* zone = SceneObject::Create("zone");
  zone->AddComponent<Engine::BoxCollider>()->SetTrigger(true);
  auto* timer = zone->AddComponent<Tellwick::Kit::Core::OnEnterTrigger>();
  timer->mask = Engine::LayerMask::Everything();
  timer->delay = 1000.0f;
  zone->AddComponent<Tellwick::Kit::Core::LayerTriggerController>()->layerMask =
      Engine::LayerMask::Everything();

  SceneObject* board = SceneObject::Create("board");
  board->GetTransform()->SetPosition({0, 0, 10});
  board->AddComponent<Engine::BoxCollider>();
  board->AddComponent<Engine::Renderer>()->materials = {Engine::Ref<Engine::Material>(&material)};
  auto* visibility = board->AddComponent<Tellwick::Kit::Core::OnVisibilityChangedController>();
  board->AddComponent<Tellwick::Kit::Core::LookAtCamera>()->_visibilityChangedController = visibility;

  SceneObject* pulse = SceneObject::Create("pulse");
  auto* effect = pulse->AddComponent<Tellwick::Kit::Core::AsyncScaleEffect>();
  effect->loop = true;
  // The effect sits on the pulse object but scales the board's transform, which is why the last
  // check reads the board's scale.
  effect->scaleSettings = {{board->GetTransform(), Engine::KeyframedCurve::Linear(0, 1, 1, 2)}};

  for (int i = 0; i < 10; ++i) runtime.RunFrame(1.0f / 60.0f);
  // The contact is handed to the timer directly, without a physics overlap. The test's 320 frames
  // add up to about 5.3 seconds against a delay of 1000, so the wait cannot run out while
  // allocations are counted.
  timer->OnTriggerContactBegin(*cameraObject->AddComponent<Engine::SphereCollider>());
  effect->PlayEffect();
  for (int i = 0; i < 10; ++i) runtime.RunFrame(1.0f / 60.0f);

  const std::uint64_t before = HeapAllocationCount();
  for (int i = 0; i < 300; ++i) {
    // x climbs from 0 to 0.6 in steps of 0.1 and then drops back to 0, so after the first pass the
    // camera stands somewhere new each frame.
    cameraObject->GetTransform()->SetPosition({static_cast<float>(i % 7) * 0.1f, 0, 0});
    runtime.RunFrame(1.0f / 60.0f);
  }
  // Read before the checks, so nothing they allocate is counted.
  const std::uint64_t made = HeapAllocationCount() - before;

  EXPECT_EQ(0u, made);
  EXPECT_TRUE(timer->IsEnabled()) << "the timer was waiting through the measured frames";
  EXPECT_TRUE(visibility->IsVisible());
  EXPECT_GT(board->GetTransform()->GetLocalScale().x, 1.0f) << "the effect was scaling";
}

}  // namespace
