#pragma once
// A behaviour that writes every hook it receives to one shared journal ("name.hook"), with optional
// actions per hook, so tests can compare the exact order of calls.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace Engine::CoreTests {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

inline void Note(const std::string& entry) { Journal().push_back(entry); }

class Probe : public Behaviour {
  ENGINE_OBJECT(Probe, "CoreTests.Probe", Behaviour)
 public:
  using Action = std::function<void(Probe&)>;
  // Empty: the object's name. Creation hooks run inside AddComponent, before a label can be set.
  std::string label;
  Action onCreate, onEnable, onDisable, onStart, onFrame, onDestroyed;
  int frames = 0;
  int starts = 0;

  std::string Label() const {
    return label.empty() && GetSceneObject() ? GetSceneObject()->GetName() : label;
  }

  void OnCreate() override { Run("create", onCreate); }
  void OnEnabled() override { Run("enable", onEnable); }
  void OnDisabled() override { Run("disable", onDisable); }
  void OnBeforeFirstFrame() override {
    ++starts;
    Run("start", onStart);
  }
  void OnFrame() override {
    ++frames;
    Run("frame", onFrame);
  }
  void OnDestroyed() override { Run("destroyed", onDestroyed); }

 protected:
  void Run(const char* hook, const Action& action) {
    Note(Label() + "." + hook);
    if (action) action(*this);
  }
};

// A probe that also takes part in the physics and after-frame steps.
class PhaseProbe : public Probe {
  ENGINE_OBJECT(PhaseProbe, "CoreTests.PhaseProbe", Probe)
 public:
  Action onAfterFrame, onPhysics;
  int afterFrames = 0;
  int physicsSteps = 0;

  void OnAfterFrame() override {
    ++afterFrames;
    Run("after", onAfterFrame);
  }
  void OnPhysicsStep() override {
    ++physicsSteps;
    Run("physics", onPhysics);
  }
};

// Frame delta that sums exactly in binary floating point, so time thresholds are not a coin toss.
inline constexpr float kFrame = 0.125f;

class CoreTest : public ::testing::Test {
 protected:
  CoreTest() { Journal().clear(); }
  ~CoreTest() override { Journal().clear(); }

  // An active object with a probe added while it was inactive, so the probe can be set up before
  // any hook runs; configure may be empty.
  template <class T = Probe>
  T* Spawn(const std::string& name, Transform* parent = nullptr,
           const std::function<void(T&)>& configure = {}) {
    SceneObject* object = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name);
    object->SetActive(false);
    auto* probe = object->AddComponent<T>();
    if (configure) configure(*probe);
    object->SetActive(true);
    return probe;
  }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(kFrame);
  }

  // Journal entries written since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(Journal());
    return out;
  }

  Runtime runtime;
};

using Calls = std::vector<std::string>;

namespace {
// Table cases print as their name in failure messages.
template <class Case>
requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
}  // namespace

}  // namespace Engine::CoreTests
