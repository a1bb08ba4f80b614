/*
 * Gives each test a fresh scene and short ways to build what the player plays. A test makes a clip
 * with MakeClip, registers it by name with AddState and then plays that name. Curves find their
 * targets by object name, so the bones they mention must match the objects created in SetUp.
 */
#pragma once
// A runtime and a small figure (Figure > Hips > Leg) with a player on its root; clips made in code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_player.h"
#include "platform/core/component.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace AnimationTests {

// Counts the event operations it receives.
class StepCounter : public Engine::Behaviour {
  ENGINE_OBJECT(StepCounter, "Tests.Animation.StepCounter", Engine::Behaviour)
 public:
  int footsteps = 0;
  int marks = 0;
};

// Adds nothing of its own; it lets a test check that operations registered for the base type reach
// a derived one.
class LoudStepCounter : public StepCounter {
  ENGINE_OBJECT(LoudStepCounter, "Tests.Animation.LoudStepCounter", StepCounter)
};

class FigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _runtime = std::make_unique<Engine::Runtime>();
    _root = Engine::SceneObject::Create("Figure");
    _hips = Engine::SceneObject::Create("Hips")->GetTransform();
    _hips->SetParent(_root->GetTransform(), false);
    // A rest position that is not zero, so a test can tell an unanimated channel that was kept
    // from one that was reset.
    _hips->SetLocalPosition({3.0f, 1.0f, 0.0f});
    _leg = Engine::SceneObject::Create("Leg")->GetTransform();
    _leg->SetParent(_hips, false);
    _counter = _root->AddComponent<StepCounter>();
    _player = _root->AddComponent<Engine::AnimationPlayer>();
  }
  void TearDown() override {
    // The clips are released while the runtime still exists, the reverse of the order in which
    // they were made.
    _clips.clear();
    _runtime.reset();
  }

  // The fixture owns the clip; the returned pointer stays valid as more clips are added, because
  // the vector moves the owning pointers and not the clips. An invalid clip fails the test but is
  // still returned.
  Engine::AnimationClip* MakeClip(float length, bool loop, std::vector<Engine::BoneCurve> curves,
                                  std::vector<Engine::AnimationEvent> events = {}) {
    auto clip = std::make_unique<Engine::AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    clip->curves = std::move(curves);
    clip->events = std::move(events);
    std::string error;
    EXPECT_TRUE(clip->Validate(error)) << error;
    _clips.push_back(std::move(clip));
    return _clips.back().get();
  }
  void AddState(std::string name, Engine::AnimationClip* clip, float speed = 1.0f) {
    _player->states.push_back({std::move(name), clip, speed});
  }
  // A straight ramp, so expected values are plain proportions: Line(0, 0, 1, 2) is 0.5 at time
  // 0.25.
  static Engine::KeyframedCurve Line(float t0, float v0, float t1, float v1) {
    Engine::KeyframedCurve curve = Engine::KeyframedCurve::Linear(t0, v0, t1, v1);
    curve.SetLinearTangents();
    return curve;
  }

  std::unique_ptr<Engine::Runtime> _runtime;
  Engine::SceneObject* _root = nullptr;
  Engine::Transform* _hips = nullptr;
  Engine::Transform* _leg = nullptr;
  StepCounter* _counter = nullptr;
  Engine::AnimationPlayer* _player = nullptr;
  std::vector<std::unique_ptr<Engine::AnimationClip>> _clips;
};

}  // namespace AnimationTests
