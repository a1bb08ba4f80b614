#pragma once
// The shipped content in a runtime of its own: the asset store on the assets folder and the world
// settings applied, so files that name layers read as the game reads them. Level scenes can be
// loaded with only their terrain alive, to put section templates and racers on real ground.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "platform/reflection/load_error.h"
#include "platform/terrain_scene/terrain.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway::Testing {

inline std::string AssetsRoot() { return std::string(GALEWAY_SOURCE_DIR "/assets"); }

// "file: path: message" lines of every error and warning, for failure messages.
std::string Describe(const std::vector<Engine::LoadError>& problems);

class ContentFixture : public ::testing::Test {
 protected:
  ContentFixture();
  ~ContentFixture() override;

  // The level scene at address with only its terrain objects ("Terrain", "Terrain Generator")
  // brought alive, so the ground is generated and nothing of the race starts. Null when the scene
  // does not load or has no terrain.
  Engine::Terrain* LoadLevelTerrain(const std::string& address);
  // Where a level's track puts the section template at address (or, when no level uses it, a
  // section of the same kind and shape): the level's scene and the section's origin as the chain of
  // end markers places it. Empty scene when there is none.
  struct SectionSpot {
    std::string levelScene;
    Engine::Vector3 origin;
  };
  SectionSpot FindSection(const std::string& address);
  // The template's root object, loaded through the store; fails the test when it does not load.
  const Engine::SceneObject* Template(const std::string& address);
  // The shared hub with a fresh level that has started, as during a race.
  GameData& StartedLevel();

  Engine::Runtime runtime;
  Engine::AssetStore store{AssetsRoot()};
  Engine::CaptureLogSink log;
  std::vector<Engine::Ref<Engine::SceneObject>> levelRoots;
};

}  // namespace Mossbank::Galeway::Testing
