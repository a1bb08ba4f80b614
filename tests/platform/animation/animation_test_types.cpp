/*
 * Registers two test types and ties the operation names Footstep and Mark to lambdas that each add
 * one to a different counter of a StepCounter.
 */
#include "animation_fixture.h"
#include "platform/animation/animation_operations.h"
#include "platform/core/type_info.h"

void RegisterAnimationTestTypes() {
  using AnimationTests::StepCounter;
  Engine::TypeRegistry::Register<StepCounter>();
  Engine::TypeRegistry::Register<AnimationTests::LoudStepCounter>();
  Engine::AnimationOperations::Register<StepCounter>("Footstep", [](StepCounter& c) { ++c.footsteps; });
  Engine::AnimationOperations::Register<StepCounter>("Mark", [](StepCounter& c) { ++c.marks; });
}
