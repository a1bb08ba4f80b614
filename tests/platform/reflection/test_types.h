#pragma once
// Types with one authored field of every kind, shared by the reflection tests.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace ReflectionTests {

enum class Surface : std::int32_t { Grass = 0, Stone = 1, Sand = 2 };
enum class Slots : std::uint8_t { None = 0, Left = 1, Middle = 2, Right = 4 };

struct Lane {
  float offset = 0.0f;
  int weight = 1;
  Engine::Ref<Engine::SceneObject> marker;

  static void DeclareFields(Engine::Fields<Lane>& f) {
    f.Add("offset", &Lane::offset);
    f.Add("weight", &Lane::weight);
    f.Add("marker", &Lane::marker);
  }
};

// Every value kind, on a plain engine object (no scene needed).
class Tuning : public Engine::Object {
  ENGINE_OBJECT(Tuning, "Tests.Reflection.Tuning", Engine::Object)
 public:
  bool on = false;
  std::int32_t count = -1;
  std::uint32_t flagsWord = 0;
  std::int64_t ticks = 0;
  float speed = 1.0f;
  double precise = 0.0;
  std::string label = "default";
  Engine::Vector2 size;
  Engine::Vector3 offset;
  Engine::Vector4 extra;
  Engine::Quaternion turn = Engine::Quaternion::Identity;
  Engine::Color tint;
  Engine::KeyframedCurve curve;
  Surface surface = Surface::Grass;
  Slots slots = Slots::None;
  Engine::LayerMask mask;
  std::vector<float> weights;
  std::vector<Lane> lanes;
  Lane main;
  Engine::Ref<Engine::SceneObject> target;
  Engine::Ref<Engine::Object> data;

  static void DeclareFields(Engine::Fields<Tuning>& f) {
    f.Add("on", &Tuning::on);
    f.Add("count", &Tuning::count);
    f.Add("flagsWord", &Tuning::flagsWord);
    f.Add("ticks", &Tuning::ticks);
    f.Add("speed", &Tuning::speed);
    f.Add("precise", &Tuning::precise);
    f.Add("label", &Tuning::label);
    f.Add("size", &Tuning::size);
    f.Add("offset", &Tuning::offset);
    f.Add("extra", &Tuning::extra);
    f.Add("turn", &Tuning::turn);
    f.Add("tint", &Tuning::tint);
    f.Add("curve", &Tuning::curve);
    f.Add("surface", &Tuning::surface);
    f.Add("slots", &Tuning::slots);
    f.Add("mask", &Tuning::mask);
    f.Add("weights", &Tuning::weights);
    f.Add("lanes", &Tuning::lanes);
    f.Add("main", &Tuning::main);
    f.Add("target", &Tuning::target);
    f.Add("data", &Tuning::data);
  }
};

// What a behaviour saw when its creation hook ran, in order across all of them.
struct HookRecord {
  std::string object;
  std::string target;  // name of its target at that moment, "" when empty
  int peerCount;       // its peer's count at that moment, -100 when it has none
};
std::vector<HookRecord>& Hooks();

// A behaviour with references of each shape: to objects, to components, in lists and in structs.
class Probe : public Engine::Behaviour {
  ENGINE_OBJECT(Probe, "Tests.Reflection.Probe", Engine::Behaviour)
 public:
  int count = 0;
  float speed = 0.0f;
  Engine::Ref<Engine::SceneObject> target;
  Engine::Ref<Probe> peer;
  Engine::Ref<Engine::Transform> anchor;
  std::vector<Engine::Ref<Engine::SceneObject>> marks;
  std::vector<Lane> lanes;
  int creates = 0;
  int enables = 0;
  Engine::SceneObject* targetAtCreate = nullptr;  // what target held when the creation hook ran

  static void DeclareFields(Engine::Fields<Probe>& f) {
    f.Add("count", &Probe::count);
    f.Add("speed", &Probe::speed);
    f.Add("target", &Probe::target);
    f.Add("peer", &Probe::peer);
    f.Add("anchor", &Probe::anchor);
    f.Add("marks", &Probe::marks);
    f.Add("lanes", &Probe::lanes);
  }

  void OnCreate() override {
    ++creates;
    Engine::SceneObject* t = target.Get();
    targetAtCreate = t;
    Probe* p = peer.Get();
    Hooks().push_back({GetSceneObject()->GetName(), t ? t->GetName() : "", p ? p->count : -100});
  }
  void OnEnabled() override { ++enables; }
};

// A second component type, for references that name the component they want.
class Marker : public Engine::Behaviour {
  ENGINE_OBJECT(Marker, "Tests.Reflection.Marker", Engine::Behaviour)
 public:
  std::string note;
  static void DeclareFields(Engine::Fields<Marker>& f) { f.Add("note", &Marker::note); }
};

}  // namespace ReflectionTests

ENGINE_ENUM(ReflectionTests::Surface, {"Grass", 0}, {"Stone", 1}, {"Sand", 2})
ENGINE_FLAGS(ReflectionTests::Slots, {"None", 0}, {"Left", 1}, {"Middle", 2}, {"Right", 4})
