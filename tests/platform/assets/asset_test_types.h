/*
 * Declares a component and two asset types whose registered names the test files give as "type".
 * DeclareFields ties each field name in a file to a member, so loading can fill it. Members left
 * out of it, creates and numberWhenLoaded, are set by hooks and tell the tests which hooks ran and
 * when.
 */
#pragma once
// Asset and component types the asset store tests load from files.

#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/assets/text_asset.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"

namespace AssetTests {

// Counts its hooks, so tests see whether a template ever came alive.
class Pinger : public Engine::Behaviour {
  ENGINE_OBJECT(Pinger, "Tests.Assets.Pinger", Engine::Behaviour)
 public:
  static int creates;
  int power = 0;
  Engine::Ref<Engine::SceneObject> part;
  static void DeclareFields(Engine::Fields<Pinger>& f) {
    f.Add("power", &Pinger::power);
    f.Add("part", &Pinger::part);
  }
  void OnCreate() override { ++creates; }
};

class Level : public Engine::Asset {
  ENGINE_OBJECT(Level, "Tests.Assets.Level", Engine::Asset)
 public:
  int number = 0;
  Engine::Color fog;
  Engine::Ref<Engine::SceneObject> racer;
  Engine::Ref<Pinger> racerPinger;
  // Refers to its own type, so files can form chains and loops of levels.
  Engine::Ref<Level> next;
  Engine::Ref<Engine::TextAsset> names;
  std::vector<Engine::Ref<Engine::SceneObject>> sections;
  // Starts at -1, which no test file uses as a number, so a value of -1 after a load means that
  // OnLoaded did not run.
  int numberWhenLoaded = -1;  // what OnLoaded saw

  static void DeclareFields(Engine::Fields<Level>& f) {
    f.Add("number", &Level::number);
    f.Add("fog", &Level::fog);
    f.Add("racer", &Level::racer);
    f.Add("racerPinger", &Level::racerPinger);
    f.Add("next", &Level::next);
    f.Add("names", &Level::names);
    f.Add("sections", &Level::sections);
  }
  void OnLoaded() override { numberWhenLoaded = number; }
};

class Palette : public Engine::Asset {
  ENGINE_OBJECT(Palette, "Tests.Assets.Palette", Engine::Asset)
 public:
  std::vector<Engine::Color> colours;
  static void DeclareFields(Engine::Fields<Palette>& f) { f.Add("colours", &Palette::colours); }
};

}  // namespace AssetTests
