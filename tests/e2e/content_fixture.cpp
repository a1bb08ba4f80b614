/*
 * Puts shipped scenes and templates into a test's own runtime and tells where on a level's track a
 * section stands. The constructor applies the world settings before a test loads anything, and the
 * destructor resets the game data and layer names, which are shared by the whole process. A test
 * loads a level's terrain first, then clones templates onto it, and StartedLevel supplies the game
 * data that running racers read. Load problems become test failures with their messages, or null
 * results for the caller to check.
 */
#include "content_fixture.h"

#include "game_content/world_settings.h"
#include "platform/assets/scene_file.h"
#include "platform/core/transform.h"
#include "platform/reflection/layer_names.h"
#include "race/level_data.h"
#include "shell/level_asset.h"
#include "track/track_section.h"

namespace Mossbank::Galeway::Testing {

std::string Describe(const std::vector<Engine::LoadError>& problems) {
  std::string text;
  for (const Engine::LoadError& problem : problems) text += problem.ToString() + "\n";
  return text;
}

ContentFixture::ContentFixture() {
  // The instance is static, so one left by an earlier test must go before the settings are
  // applied.
  GameData::instance.Reset();
  EXPECT_TRUE(WorldSettings::LoadAndApply());
}

ContentFixture::~ContentFixture() {
  GameData::instance.Reset();
  Engine::LayerNames::Reset();
}

Engine::Terrain* ContentFixture::LoadLevelTerrain(const std::string& address) {
  Engine::Scene* scene = runtime.CreateScene(address, address);
  runtime.SetActiveScene(scene);
  std::vector<Engine::LoadError> errors;
  Engine::BuiltObjects built;
  if (!Engine::BuildSceneFromFile(address, *scene, errors, &built)) return nullptr;
  // A scene can be built and still report errors, so they are checked apart from the result above.
  EXPECT_FALSE(Engine::HasErrors(errors)) << Describe(errors);
  Engine::Terrain* terrain = nullptr;
  for (std::size_t i = 0; i < built.roots.size(); ++i) {
    Engine::SceneObject* root = built.roots[i].Get();
    if (!root) continue;
    levelRoots.emplace_back(root);
    if (root->GetName() == "Terrain" || root->GetName() == "Terrain Generator") root->SetActive(true);
    if (auto* found = root->GetComponent<Engine::Terrain>()) terrain = found;
  }
  return terrain;
}

const Engine::SceneObject* ContentFixture::Template(const std::string& address) {
  std::vector<Engine::LoadError> errors;
  auto* loaded = store.Load<Engine::SceneObjectTemplate>(address, &errors);
  EXPECT_TRUE(loaded && loaded->Root()) << address << "\n" << Describe(errors);
  return loaded ? loaded->Root() : nullptr;
}

ContentFixture::SectionSpot ContentFixture::FindSection(const std::string& address) {
  const auto* wanted = store.Load<Engine::SceneObjectTemplate>(address);
  const TrackSection* shape =
      wanted && wanted->Root() ? wanted->Root()->GetComponent<TrackSection>() : nullptr;
  if (!shape || !shape->end) return {};
  // The section itself on a level's track, else one of its kind and shape (the same ground) there.
  for (const bool exact : {true, false}) {
    for (const std::string& levelAddress : store.Addresses("Levels")) {
      const auto* level = store.Load<LevelAsset>(levelAddress);
      if (!level) continue;
      Engine::Vector3 at;
      for (const auto& section : level->sections) {
        const TrackSection* piece =
            section && section->Root() ? section->Root()->GetComponent<TrackSection>() : nullptr;
        // A piece without an end marker is passed over and does not move the origin.
        if (!piece || !piece->end) continue;
        const bool same = exact ? section.Get() == wanted
                                : piece->orderType == shape->orderType &&
                                      piece->end->GetLocalPosition() == shape->end->GetLocalPosition();
        // Level and scene share a file name: "levels/level_01_meadow.json" gives
        // "scenes/level_01_meadow.json".
        if (same) return {"scenes/" + levelAddress.substr(levelAddress.rfind('/') + 1), at};
        // Each section starts where the one before it ends. After end markers at (0, -10, 60) and
        // (0, -5, 40) the third section's origin is (0, -15, 100).
        at = at + piece->end->GetLocalPosition();
      }
    }
  }
  return {};
}

GameData& ContentFixture::StartedLevel() {
  GameData* data = GameData::Create();
  GameData::instance = data;
  data->levelData = std::make_shared<LevelData>();
  data->levelData->levelStarted = true;
  data->levelData->isPlaying = true;
  return *data;
}

}  // namespace Mossbank::Galeway::Testing
