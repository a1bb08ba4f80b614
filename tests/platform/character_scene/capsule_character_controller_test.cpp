/*
 * Drives a capsule controller straight at a box wall and checks where it stops, what it reports
 * and that disabling it stops it. The fixture builds a fresh runtime, character and wall for each
 * test. No frame is run: each test calls Move directly and reads the transform right after.
 */
#include "platform/character_scene/capsule_character_controller.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics_scene/collider.h"

namespace Engine {
namespace {

class CapsuleCharacterControllerTest : public ::testing::Test {
 protected:
  CapsuleCharacterControllerTest() {
    character = SceneObject::Create("character");
    auto* capsule = character->AddComponent<CapsuleCollider>();
    capsule->center = {0.0f, 1.0f, 0.0f};
    controller = character->AddComponent<CapsuleCharacterController>();
    wall = SceneObject::Create("wall");
    wall->GetTransform()->SetPosition({0.0f, 1.0f, 3.0f});
    wall->AddComponent<BoxCollider>()->size = {10.0f, 4.0f, 1.0f};
  }

  Runtime runtime;
  SceneObject* character = nullptr;
  CapsuleCharacterController* controller = nullptr;
  SceneObject* wall = nullptr;
};

TEST_F(CapsuleCharacterControllerTest, IgnoresItsOwnColliderAndMeetsOthersWhereTheirTransformsAre) {
  // Moved after the last physics step: the move must see it at its new place.
  wall->GetTransform()->SetPosition({0.0f, 1.0f, 6.0f});
  const CollisionFlags flags = controller->Move({0.0f, 0.0f, 10.0f});
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
  EXPECT_FALSE(controller->IsGrounded());
  // The wall is 1 deep and now centred at z = 6, so its near face is at 5.5. The character starts
  // at z = 0, so its final position and its last motion are the same number.
  const float stop = 5.5f - controller->radius - controller->skinWidth;
  EXPECT_NEAR(character->GetTransform()->GetPosition().z, stop, 0.02f);
  EXPECT_NEAR(controller->LastMotion().z, stop, 0.02f);
}

TEST_F(CapsuleCharacterControllerTest, ADisabledControllerDoesNotMove) {
  controller->SetEnabled(false);
  EXPECT_EQ(controller->Move({0.0f, 0.0f, 1.0f}), CollisionFlags::None);
  EXPECT_EQ(character->GetTransform()->GetPosition(), Vector3::Zero);
}

}  // namespace
}  // namespace Engine
