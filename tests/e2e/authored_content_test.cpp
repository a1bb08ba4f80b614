// The authored data as shipped: every file loads without a problem, and the data holds together the
// way the game relies on (levels on their terrain, sections with markers, racers wired up).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "ai/ai_entity.h"
#include "ai/ai_manager.h"
#include "content_fixture.h"
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "kit/core/state/mossbank/state_machine.h"
#include "kit/ui/ui_element.h"
#include "platform/assets/asset_catalogue.h"
#include "platform/assets/scene_file.h"
#include "platform/reflection/layer_names.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/settings/build_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "race/level_failed_state.h"
#include "race/level_manger.h"
#include "race/level_menu_state.h"
#include "race/random_name_generator.h"
#include "race/win_trigger.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/follow_target.h"
#include "racers/player_drag_input.h"
#include "racers/player_entity.h"
#include "racers/player_joystick_input.h"
#include "shell/game_manager.h"
#include "shell/level_asset.h"
#include "track/track_section.h"
#include "track/track_section_builder.h"
#include "track/track_themeable_item.h"

namespace Mossbank::Galeway::Testing {
namespace {

namespace fs = std::filesystem;

// Gives each file's path relative to the assets folder with forward slashes, the form of address
// the store reads. It runs while the list of tests is being built, before a fixture exists.
std::vector<std::string> AssetFiles() {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(AssetsRoot()))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), AssetsRoot()).generic_string());
  // Directory iteration has no fixed order; sorting keeps the tests in the same order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& text, std::string_view suffix) {
  // The length is compared first because the subtraction is unsigned: for a text shorter than the
  // suffix it would wrap around to a huge position.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

class EveryAssetFile : public ContentFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  // The build list is shared by the whole program and one branch of the test fills it, so it is
  // emptied for the next test.
  ~EveryAssetFile() override { Engine::SceneManager::SetBuildList({}); }
};

// Chooses the loader from the address, and the order of the branches matters. Scenes, the
// catalogue and the two settings files are JSON too, so they have to be picked out before the
// general .json branch, which would load them as ordinary assets.
TEST_P(EveryAssetFile, LoadsWithoutErrorsOrWarnings) {
  const std::string& file = GetParam();
  std::vector<Engine::LoadError> problems;
  std::string text;
  ASSERT_TRUE(store.ReadText(file, text));
  if (StartsWith(file, "scenes/")) {
    Engine::Scene* scene = runtime.CreateScene(file, file);
    Engine::BuiltObjects built;  // kept inactive: loading is what is checked here
    EXPECT_TRUE(Engine::BuildSceneFromFile(file, *scene, problems, &built));
  } else if (file == "catalogue.json") {
    Engine::AssetCatalogue catalogue;
    EXPECT_TRUE(Engine::AssetCatalogue::Parse(text, file, catalogue, problems));
    // An alias has to lead to a file that exists, and a folder has to hold at least one address.
    for (const auto& [alias, address] : catalogue.aliases) EXPECT_TRUE(store.Exists(address)) << alias;
    for (const auto& [folder, patterns] : catalogue.folders)
      EXPECT_FALSE(store.Addresses(folder).empty()) << folder;
  } else if (file == "settings/build_scenes.json") {
    // The parsed list is stored in SceneManager, which is where the loop below reads it from.
    ASSERT_TRUE(Engine::SceneManager::ParseBuildList(text, file));
    for (const Engine::BuildScene& scene : Engine::SceneManager::BuildList())
      EXPECT_TRUE(store.Exists(scene.address)) << scene.name;
  } else if (file == "settings/build_settings.json") {
    EXPECT_TRUE(Engine::BuildSettings::Parse(text, file));
  } else if (EndsWith(file, ".json")) {
    EXPECT_TRUE(store.Load(file, Engine::Asset::StaticType(), &problems));
  } else if (EndsWith(file, ".glb")) {
    const auto* mesh = store.Load<Engine::Mesh>(file, &problems);
    ASSERT_TRUE(mesh) << Describe(problems);
    EXPECT_FALSE(mesh->submeshes.empty());
  } else {
    EXPECT_TRUE(store.Load<Engine::TextAsset>(file, &problems));
  }
  // Problems can be handed back in the list or only logged, so both places are checked.
  EXPECT_TRUE(problems.empty()) << Describe(problems);
  EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty()) << log.Messages(Engine::LogLevel::Error).front();
}

INSTANTIATE_TEST_SUITE_P(Assets, EveryAssetFile, ::testing::ValuesIn(AssetFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so scenes/bootstrap.json becomes scenes_bootstrap_json. The
                           // names must also be unique: two files that differ only in punctuation
                           // would clash.
                           std::string name = info.param;
                           // The cast is needed because isalnum is undefined for negative values,
                           // which a plain char may hold.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// ------------------------------------------------------------------------------------------------

class AuthoredContent : public ContentFixture {
 protected:
  // The level definitions the bootstrap scene's game manager plays, in order.
  std::vector<const LevelAsset*> Levels() {
    Engine::Scene* scene = runtime.CreateScene("Bootstrap", "scenes/bootstrap.json");
    std::vector<Engine::LoadError> problems;
    Engine::BuiltObjects built;
    EXPECT_TRUE(Engine::BuildSceneFromFile("scenes/bootstrap.json", *scene, problems, &built));
    std::vector<const LevelAsset*> levels;
    for (const auto& root : built.roots) {
      if (!root) continue;
      if (auto* manager = root->GetComponentInChildren<GameManager>(true))
        for (const auto& level : manager->levelAssets) levels.push_back(level.Get());
    }
    return levels;
  }

  // A template without a TrackSection adds a null entry instead of being skipped, so callers have
  // to check each pointer; an address that gives no template is left out.
  std::vector<const TrackSection*> CatalogueSections() {
    std::vector<const TrackSection*> sections;
    for (const std::string& address : store.Addresses(TrackSectionBuilder::kCatalogueFolder))
      if (const Engine::SceneObject* root = Template(address))
        sections.push_back(root->GetComponentInChildren<TrackSection>(true));
    return sections;
  }
};

TEST_F(AuthoredContent, TheCatalogueHoldsEverySectionKindInSeveralThemes) {
  const std::vector<const TrackSection*> sections = CatalogueSections();
  std::set<int> kinds;
  std::set<int> themes;
  int themeable = 0;
  for (const TrackSection* section : sections) {
    // Stops at a catalogue template that carries no section, before it is used.
    ASSERT_NE(nullptr, section);
    SCOPED_TRACE(section->GetSceneObject()->GetName());
    kinds.insert(static_cast<int>(section->orderType));
    // The theme is a set of bits. A section with the value 5 serves two themes and adds 1 and 4.
    for (int bit = 1; bit <= 16; bit <<= 1)
      if (static_cast<int>(section->theme) & bit) themes.insert(bit);
    // Markers inside the section: the next section hangs off the end, the finish off a start.
    ASSERT_TRUE(section->start);
    ASSERT_TRUE(section->end);
    EXPECT_TRUE(section->start->IsChildOf(section->GetTransform()));
    EXPECT_TRUE(section->end->IsChildOf(section->GetTransform()));
    // The end marker has to lie more than 10 units beyond the start along z, which also rules out
    // swapped markers.
    EXPECT_GT(section->end->GetLocalPosition().z, section->start->GetLocalPosition().z + 10.0f);
    std::vector<TrackThemeableItem*> items;
    section->GetSceneObject()->GetComponentsInChildren(items, true);
    for (const TrackThemeableItem* item : items) {
      ++themeable;
      // Each themeable item needs a default, and each address in its map has to lead to a
      // template.
      EXPECT_TRUE(item->defaultItem);
      for (const ItemMap& entry : item->map)
        EXPECT_NE(nullptr, Template(entry.assetAddress)) << entry.assetAddress;
    }
  }
  EXPECT_EQ((std::set<int>{1, 2, 4, 8}), kinds);  // Empty, Jump, Collect, Evade
  EXPECT_GE(themes.size(), 3u);
  // Without this, a catalogue with no themeable items would skip the checks above unnoticed.
  EXPECT_GT(themeable, 0);
}

TEST_F(AuthoredContent, TheGamePlaysAtLeastThreeLevelsOfDifferentThemes) {
  const std::vector<const LevelAsset*> levels = Levels();
  ASSERT_GE(levels.size(), 3u);
  std::set<std::string> scenes;
  std::set<int> themes;
  std::string text;
  ASSERT_TRUE(store.ReadText("settings/build_scenes.json", text));
  // Has to come before the loop, because BuildIndexOf looks the scene names up in this list.
  ASSERT_TRUE(Engine::SceneManager::ParseBuildList(text, "build_scenes.json"));
  for (const LevelAsset* level : levels) {
    ASSERT_NE(nullptr, level);
    SCOPED_TRACE(level->sceneName);
    EXPECT_GE(Engine::SceneManager::BuildIndexOf(level->sceneName), 1);  // after the bootstrap scene
    scenes.insert(level->sceneName);
    // CommonTheme reads the sections next, so an empty reference has to stop the test here.
    for (const auto& section : level->sections) ASSERT_TRUE(section && section->Root());
    // The level's theme is the one all its sections share (run-outs may serve every theme).
    const TrackTheme theme = TrackSectionBuilder::CommonTheme(level->sections);
    EXPECT_NE(TrackTheme::None, theme);
    themes.insert(static_cast<int>(theme));
  }
  Engine::SceneManager::SetBuildList({});
  // Sets drop duplicates, so equal sizes mean that no two levels share a scene or a theme.
  EXPECT_EQ(levels.size(), scenes.size());
  EXPECT_EQ(levels.size(), themes.size());
}

// Loads each level's scene, checks that its manager is wired up, then lays the sections end to end
// by hand and compares markers, walls and finish with the terrain's height.
TEST_F(AuthoredContent, EveryLevelsTrackLiesOnItsTerrain) {
  const std::vector<const LevelAsset*> levels = Levels();
  std::string text;
  ASSERT_TRUE(store.ReadText("settings/build_scenes.json", text));
  ASSERT_TRUE(Engine::SceneManager::ParseBuildList(text, "build_scenes.json"));
  for (const LevelAsset* level : levels) {
    SCOPED_TRACE(level->sceneName);
    // A level knows its scene only by name; the build list parsed above turns that into a file
    // address.
    const std::string address =
        Engine::SceneManager::BuildList()[static_cast<std::size_t>(
                                              Engine::SceneManager::BuildIndexOf(level->sceneName))]
            .address;
    // Emptied so that the searches below see the objects of this level and not those of the one
    // before.
    levelRoots.clear();
    Engine::Terrain* terrain = LoadLevelTerrain(address);
    ASSERT_NE(nullptr, terrain);

    const LevelManger* manager = nullptr;
    const TrackSectionBuilder* builder = nullptr;
    const AiManager* ai = nullptr;
    for (const auto& root : levelRoots) {
      // The objects may sit under different roots, so the search goes through all of them and
      // keeps the first of each kind.
      if (!manager) manager = root->GetComponentInChildren<LevelManger>(true);
      if (!builder) builder = root->GetComponentInChildren<TrackSectionBuilder>(true);
      if (!ai) ai = root->GetComponentInChildren<AiManager>(true);
    }
    ASSERT_TRUE(manager && builder && ai);
    // Compares addresses: the manager has to refer to the very builder and AI manager found in
    // this scene, not to others of the same type.
    EXPECT_EQ(builder, manager->_sectionBuilder.Get());
    EXPECT_EQ(ai, manager->_aiManager.Get());
    // The racer name list is tested for at least as many names.
    EXPECT_EQ(7, ai->numAi);
    EXPECT_FALSE(ai->aiTemplates.empty());
    EXPECT_TRUE(manager->player && manager->crownTemplate && manager->_randomNameGenerator);
    ASSERT_TRUE(manager->stateMachine);
    EXPECT_TRUE(manager->menuState && manager->menuState->GetType().IsA<LevelMenuState>());
    EXPECT_TRUE(manager->failedState && manager->failedState->GetType().IsA<LevelFailedState>());
    // The machine has to begin with the same menu state object the manager holds.
    EXPECT_EQ(manager->menuState.Get(), manager->stateMachine->startState.Get());

    // The player starts just above the ground (the level manager drops it there), and each section
    // starts and ends where the chain puts it.
    const Engine::Vector3 start = manager->player->GetTransform()->GetPosition();
    EXPECT_GT(start.y, terrain->SampleHeight(start));
    EXPECT_LT(start.y, terrain->SampleHeight(start) + 10.0f);
    ASSERT_GE(level->sections.size(), 4u);
    // The point where the next section's origin goes. It begins at the builder and moves on by
    // each section's end marker, so the third section lies at the builder plus the first two ends.
    // Positions are simply added, which holds as long as the sections are not turned.
    Engine::Vector3 at = builder->GetTransform()->GetPosition();
    // What the AI's probes see, over every AI template.
    Engine::LayerMask seen;
    // The masks are joined, so a layer counts as seen when at least one AI template probes it.
    // Templates without a driver add nothing.
    for (const auto& original : ai->aiTemplates)
      if (const AiEntity* driver = original ? original->GetComponent<AiEntity>() : nullptr)
        seen.value |= driver->hitCheckMask.value;
    for (const auto& section : level->sections) {
      const TrackSection* piece = section->Root()->GetComponent<TrackSection>();
      SCOPED_TRACE(piece->GetSceneObject()->GetName());
      EXPECT_NEAR(terrain->SampleHeight(at + piece->start->GetLocalPosition()),
                  at.y + piece->start->GetLocalPosition().y, 0.5f);
      // Measured from the section's origin, not from its start marker.
      const float length = piece->end->GetLocalPosition().z;
      // Walls on both sides over the whole section, too tall to jump and seen by the AI; ramps'
      // side walls seen too.
      for (const float side : {-1.0f, 1.0f}) {
        // How far along z the fence reaches without a gap. Two boxes 20 long centred at 10 and 30
        // span 0 to 20 and 20 to 40, so it goes from 0 to 20 to 40. The children are taken as they
        // come, so a side's fences have to be listed from start to end.
        float covered = 0.0f;
        for (Engine::Transform* child : piece->GetTransform()->GetChildren()) {
          const Engine::SceneObject* object = child->GetSceneObject();
          const auto* box = object->GetComponent<Engine::BoxCollider>();
          const Engine::Vector3 local = child->GetLocalPosition();
          // The product is negative for a fence on the other side: x = 8 with side -1 gives -8 and
          // is skipped. The test for a missing box comes before box is used below.
          if (object->GetName().rfind("Fence", 0) != 0 || !box || local.x * side < 0.0f) continue;
          EXPECT_TRUE(seen.Contains(object->GetLayer())) << object->GetName();
          // Takes the box as centred on its object and unscaled.
          const float z0 = local.z - box->size.z * 0.5f;
          const float z1 = local.z + box->size.z * 0.5f;
          // The small allowance absorbs rounding where two boxes meet exactly.
          EXPECT_LE(z0, covered + 1e-3f) << object->GetName() << " leaves a gap";
          // Taking the larger value keeps a short box inside a longer one from pulling the reach
          // back.
          covered = std::max(covered, z1);
          for (const float z : {z0, local.z, z1}) {
            // The ground is sampled one unit inside the fence, where a racer would stand: for side
            // 1 at x - 1, for side -1 at x + 1. Clamping z keeps a box that sticks out past the
            // section from being measured against ground outside it.
            const Engine::Vector3 foot =
                at + Engine::Vector3{local.x - side, 0.0f, std::clamp(z, 0.0f, length)};
            const float ground = terrain->SampleHeight(foot);
            // The bottom edge must not hang above the ground, or there would be a way under it;
            // the top has to rise at least 30 units over the same spot.
            EXPECT_LE(at.y + local.y - box->size.y * 0.5f, ground) << object->GetName();
            EXPECT_GE(at.y + local.y + box->size.y * 0.5f, ground + 30.0f) << object->GetName();
          }
        }
        EXPECT_GE(covered, length) << "side " << side;
      }
      for (Engine::Transform* child : piece->GetTransform()->GetChildren()) {
        const Engine::SceneObject* object = child->GetSceneObject();
        // Picked by name: it has to begin with "Ramp" and contain "Sides", so renaming these
        // objects in the content takes them out of the check.
        if (object->GetName().rfind("Ramp", 0) == 0 && object->GetName().find("Sides") != std::string::npos) {
          EXPECT_TRUE(seen.Contains(object->GetLayer())) << object->GetName();
        }
      }
      // The end marker is where the next section's origin goes, so this step comes after all
      // checks that measure from the current origin.
      at = at + piece->end->GetLocalPosition();
      EXPECT_NEAR(terrain->SampleHeight(at), at.y, 0.5f);
    }
    // The finish goes on the start of the second-to-last section; the last one is the run-out.
    EXPECT_EQ(ThemeOrder::Empty, level->sections.back()->Root()->GetComponent<TrackSection>()->orderType);
    std::size_t goals = 0;
    for (const auto& root : levelRoots) {
      // A new list for each root, so its size counts the triggers below that root alone.
      std::vector<WinTrigger*> found;
      root->GetComponentsInChildren(found, true);
      goals += found.size();
      // Across the whole ground: nobody reaches the end of the course beside the finish.
      for (const WinTrigger* goal : found) {
        const auto* box = goal->GetSceneObject()->GetComponent<Engine::BoxCollider>();
        ASSERT_NE(nullptr, box);
        EXPECT_TRUE(box->isTrigger);
        EXPECT_GE(box->size.x, terrain->Size().x);
      }
    }
    // Exactly one finish for the whole level, counted over all its roots.
    EXPECT_EQ(1u, goals);
  }
  Engine::SceneManager::SetBuildList({});
}

struct RacerCase {
  const char* address;
  bool player;
};

// GoogleTest finds this function through the argument's namespace and prints the address in
// messages; otherwise it would show the raw bytes of the struct.
void PrintTo(const RacerCase& c, std::ostream* out) { *out << c.address; }

class RacerTemplate : public ContentFixture, public ::testing::WithParamInterface<RacerCase> {};

TEST_P(RacerTemplate, IsWiredUpForTheRace) {
  const Engine::SceneObject* root = Template(GetParam().address);
  ASSERT_NE(nullptr, root);
  const Entity* entity = root->GetComponent<Entity>();
  ASSERT_NE(nullptr, entity);
  // These references are followed below, so the test stops here if one is missing.
  ASSERT_TRUE(entity->cc && entity->rb && entity->followTarget && entity->crownMount &&
              entity->ragdollController);
  EXPECT_EQ(root->GetLayer(), Engine::LayerNames::Find("Racers"));

  const CharacterMotorController* controller = entity->cc.Get();
  ASSERT_TRUE(controller->Motor);
  EXPECT_GT(controller->BoostEndTime(), 0.0f);
  EXPECT_GT(controller->boostCurve.Evaluate(0.0f), 0.0f);
  // The ragdoll's bodies are on this layer, so a motor that collided with it would run into its
  // own racer's limbs.
  EXPECT_FALSE(controller->Motor->CollidableLayers().Contains(Engine::LayerNames::Find("Ragdoll")));

  const FollowTarget* anchor = entity->followTarget->GetSceneObject()->GetComponent<FollowTarget>();
  ASSERT_NE(nullptr, anchor);
  // The link has to work both ways: the entity names its follow target, and that target names the
  // same entity.
  EXPECT_EQ(entity, anchor->entity.Get());

  // A ragdoll of several bodies, every joint hanging off another body of the same ragdoll.
  const Kit::Core::RagdollController* ragdoll = entity->ragdollController.Get();
  EXPECT_GE(ragdoll->rigidbodies.size(), 5u);
  EXPECT_EQ(ragdoll->rigidbodies.size(), ragdoll->colliders.size());
  // Joining bodies into one connected figure takes one joint fewer than there are bodies: four
  // joints for five bodies.
  EXPECT_EQ(ragdoll->rigidbodies.size() - 1, ragdoll->joints.size());
  EXPECT_EQ(root->GetTransform(), ragdoll->baseTransform.Get());
  std::set<const Engine::RigidBody*> bodies;
  for (const auto& body : ragdoll->rigidbodies) {
    ASSERT_TRUE(body);
    EXPECT_EQ(body->GetSceneObject()->GetLayer(), Engine::LayerNames::Find("Ragdoll"));
    bodies.insert(body.Get());
  }
  for (const auto& joint : ragdoll->joints) {
    ASSERT_TRUE(joint);
    // The set holds no null, so a joint without a connected body fails here too.
    EXPECT_TRUE(bodies.count(joint->connectedBody.Get()));
  }

  if (GetParam().player) {
    const PlayerEntity* driver = root->GetComponent<PlayerEntity>();
    ASSERT_NE(nullptr, driver);
    EXPECT_EQ(controller, driver->Character.Get());
    // A player's racer must not carry the AI driver as well.
    EXPECT_EQ(nullptr, root->GetComponent<AiEntity>());
    // Its controls: a screen area on a canvas that turns pixels into canvas units, driving either
    // drag steering or a joystick, never both.
    const auto* drag = root->GetComponent<PlayerDragInput>();
    const auto* stick = root->GetComponent<PlayerJoystickInput>();
    // Comparing the two null tests demands exactly one of the controls: both present or both
    // missing makes them equal. From here on, a missing drag means that stick can be followed.
    ASSERT_NE(drag == nullptr, stick == nullptr);
    // A joystick component without its joystick gives null, which the next check reports instead
    // of crashing.
    const Tellwick::Kit::Ui::UiElement* area =
        drag ? drag->dragInput.Get() : (stick->joystick ? stick->joystick->triggerSource.Get() : nullptr);
    ASSERT_NE(nullptr, area);
    EXPECT_TRUE(area->GetSceneObject()->GetComponent<Engine::Image>());
    EXPECT_TRUE(area->GetSceneObject()->GetComponentInParent<Engine::Canvas>());
    if (drag) {
      EXPECT_GT(drag->multiplier, 0.0f);
    }
  } else {
    const AiEntity* driver = root->GetComponent<AiEntity>();
    ASSERT_NE(nullptr, driver);
    EXPECT_EQ(entity, driver->entity.Get());
    // Terrain hits are skipped anyway; leaving its layer out keeps the probes cheap.
    EXPECT_FALSE(driver->hitCheckMask.Contains(Engine::LayerNames::Find("Terrain")));
    EXPECT_TRUE(driver->hitCheckMask.Contains(Engine::LayerNames::Find("Obstacles")));
    ASSERT_TRUE(driver->_renderer);
    EXPECT_GE(driver->_renderer->materials.size(), static_cast<std::size_t>(AiEntity::kMaterialSlots));
    // One list for each part of the look; an empty one would leave nothing to choose from for that
    // part.
    for (const auto* list : {&driver->skinMaterials, &driver->hairMaterials, &driver->shirtMaterials,
                             &driver->pantsMaterials, &driver->shoesMaterials})
      EXPECT_FALSE(list->empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Racers, RacerTemplate,
                         ::testing::Values(RacerCase{"templates/racers/player.json", true},
                                           RacerCase{"templates/racers/player_joystick.json", true},
                                           RacerCase{"templates/racers/ai_sprinter.json", false},
                                           RacerCase{"templates/racers/ai_drifter.json", false},
                                           RacerCase{"templates/racers/ai_climber.json", false},
                                           RacerCase{"templates/racers/ai_dasher.json", false}),
                         [](const ::testing::TestParamInfo<RacerCase>& info) {
                           std::string name = info.param.address;
                           // Cuts the address down to the file's name without its ending, since
                           // slashes and dots are not allowed in a test name:
                           // templates/racers/ai_dasher.json becomes ai_dasher.
                           name = name.substr(name.rfind('/') + 1);
                           return name.substr(0, name.find('.'));
                         });

TEST_F(AuthoredContent, EveryAiLookRacesWithACharacterOfItsOwn) {
  // Equal values fall together in a set. If two of the four looks had the same speed, speeds would
  // hold three entries and fail the size check at the end.
  std::set<float> speeds, turns, reaches;
  int looks = 0;
  for (const char* address : {"templates/racers/ai_sprinter.json", "templates/racers/ai_drifter.json",
                              "templates/racers/ai_climber.json", "templates/racers/ai_dasher.json"}) {
    const Engine::SceneObject* root = Template(address);
    ASSERT_NE(nullptr, root);
    const AiEntity* driver = root->GetComponent<AiEntity>();
    ASSERT_NE(nullptr, driver);
    ++looks;
    speeds.insert(root->GetComponent<Entity>()->cc->MaxStableMoveSpeed);
    turns.insert(driver->reactionTurnSpeed);
    reaches.insert(driver->distance);
  }
  EXPECT_EQ(static_cast<std::size_t>(looks), speeds.size());
  EXPECT_EQ(static_cast<std::size_t>(looks), turns.size());
  EXPECT_EQ(static_cast<std::size_t>(looks), reaches.size());
}

TEST_F(AuthoredContent, TheRacerNamesAreDistinctAndMatchTheirList) {
  auto* generator = store.Load<RandomNameGenerator>("data/racer_names.json");
  ASSERT_NE(nullptr, generator);
  const std::set<std::string> distinct(generator->names.begin(), generator->names.end());
  // A name listed twice would make the set smaller than the list.
  EXPECT_EQ(generator->names.size(), distinct.size());
  EXPECT_GE(distinct.size(), 7u);  // enough for the default field without repeats being the rule
  EXPECT_EQ(0u, distinct.count(""));
  EXPECT_EQ(0u, distinct.count("You"));  // the player's own name in the standings
  // A copy, because LoadList works on the generator's own names and a reference would compare the
  // list with itself. Comparing vectors covers the order as well as the names.
  const std::vector<std::string> authored = generator->names;
  generator->LoadList();
  EXPECT_EQ(authored, generator->names);
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
