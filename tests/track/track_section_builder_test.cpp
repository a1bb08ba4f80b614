// The track builder chains pooled sections end marker to origin, one per frame, and composes
// themed random tracks by slot kind.
#include "track/track_section_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/core/pool/pool_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "platform/math/random.h"
#include "support/temp_dir.h"
#include "track/track_themeable_item.h"

namespace Mossbank::Galeway {
namespace {

using Engine::Ref;
using Engine::SceneObject;
using Engine::Vector3;

// Writes a section whose end marker lies at (1, -length / 4, length): length 20 gives (1, -5, 20).
// The minus sign is part of the text, so length must not be negative. The marker references are
// paths that begin with the object's name. Start lies 2 units off the origin, so a builder that
// joined End to Start instead of to the origin would give other positions.
std::string SectionFile(const std::string& name, const std::string& theme, const std::string& kind,
                        float length) {
  return R"({ "objects": [ { "name": ")" + name +
         R"(", "components": [ { "type": "Mossbank.Galeway.TrackSection",
      "fields": { "theme": ")" +
         theme + R"(", "orderType": ")" + kind + R"(",
                  "start": { "ref": ")" +
         name + R"(/Start" }, "end": { "ref": ")" + name + R"(/End" } } } ],
    "children": [ { "name": "Start", "position": [0, 0, 2] },
                  { "name": "End", "position": [1, -)" +
         std::to_string(length / 4.0f) + ", " + std::to_string(length) + R"(] } ] } ] })";
}

class TrackSectionBuilderTest : public ::testing::Test {
 protected:
  // Members are initialized in the order of their declaration: the folder exists before MakeRoot
  // fills it, and the files are written before the store is given the path.
  TrackSectionBuilderTest() : root(MakeRoot(tmp.Root())), store(root.string()) {
    builderObject = SceneObject::Create("Track");
    builderObject->GetTransform()->SetPosition({0.0f, 100.0f, 0.0f});
    builder = builderObject->AddComponent<TrackSectionBuilder>();
  }

  // Static, because it runs while the fixture's members are still being initialized.
  static std::filesystem::path MakeRoot(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "sections");
    // The themes overlap on purpose: A is grass only, C desert only, and B both. Each has a slot
    // kind of its own, so a test can tell from orderType which section was picked.
    std::ofstream(dir / "sections" / "a.json") << SectionFile("A", "GrassLand", "Empty", 20.0f);
    std::ofstream(dir / "sections" / "b.json") << SectionFile("B", "GrassLand|Desert", "Jump", 40.0f);
    std::ofstream(dir / "sections" / "c.json") << SectionFile("C", "Desert", "Evade", 60.0f);
    // The catalogue lists the sections folder only, so the decorated section below is not among
    // those offered to random tracks.
    std::ofstream(dir / "catalogue.json") << R"({ "folders": { "Track Sections": ["sections/*.json"] } })";
    // A run-out for two themes with one themed decor item, and the items it can show.
    std::filesystem::create_directories(dir / "items");
    std::ofstream(dir / "items" / "pine.json") << R"({ "objects": [ { "name": "Pine" } ] })";
    std::ofstream(dir / "items" / "cactus.json") << R"({ "objects": [ { "name": "Cactus" } ] })";
    std::filesystem::create_directories(dir / "decorated");
    // D carries both themes, and its Decor child maps each to a different item, with the Flag
    // child as the default.
    std::ofstream(dir / "decorated" / "d.json") << R"({ "objects": [ { "name": "D", "components": [
      { "type": "Mossbank.Galeway.TrackSection", "fields": { "theme": "GrassLand|Desert", "orderType": "Empty",
        "start": { "ref": "D/Start" }, "end": { "ref": "D/End" } } } ],
      "children": [ { "name": "Start" }, { "name": "End", "position": [0, -2, 10] },
        { "name": "Decor", "components": [ { "type": "Mossbank.Galeway.TrackThemeableItem", "fields": {
            "map": [ { "theme": "GrassLand", "assetAddress": "items/pine.json" },
                     { "theme": "Desert", "assetAddress": "items/cactus.json" } ],
            "defaultItem": { "ref": "D/Decor/Flag" } } } ],
          "children": [ { "name": "Flag" } ] } ] } ] })";
    return dir;
  }

  Ref<Engine::SceneObjectTemplate> Template(const std::string& file) {
    return store.Load<Engine::SceneObjectTemplate>("sections/" + file);
  }

  // Declared first, so it is destroyed last: the folder goes only after the store and the runtime.
  GalewayTesting::TempDir tmp{"track_builder"};
  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  std::filesystem::path root;
  Engine::AssetStore store;
  SceneObject* builderObject = nullptr;
  TrackSectionBuilder* builder = nullptr;
};

// StartRoutine runs the routine up to its first wait, so the first section is there before another
// frame passes. The closing line comes in the third frame after that, not with the last section.
TEST_F(TrackSectionBuilderTest, ConfigBuildsOneSectionPerFrameChainedEndToOrigin) {
  runtime.RunFrames(1);
  builder->StartRoutine(
      builder->_BuildFromConfig({Template("a.json"), Template("b.json"), Template("c.json")}));
  EXPECT_EQ(1u, log.Count("Start building track sections from config."));
  EXPECT_EQ(1u, builder->currentSections.size());
  runtime.RunFrames(2);
  EXPECT_EQ(0u, log.Count("Finished building track sections."));
  runtime.RunFrames(1);
  EXPECT_EQ(1u, log.Count("Finished building track sections."));

  ASSERT_EQ(3u, builder->currentSections.size());
  const auto& sections = builder->currentSections;
  EXPECT_EQ("A(Clone) 0", sections[0]->GetSceneObject()->GetName());
  EXPECT_EQ("B(Clone) 0", sections[1]->GetSceneObject()->GetName());
  EXPECT_EQ("C(Clone) 0", sections[2]->GetSceneObject()->GetName());
  for (const auto& section : sections)
    EXPECT_EQ(builder->GetTransform(), section->GetTransform()->GetParent());
  // The first section's origin lies on the builder itself, which the fixture put at height 100.
  EXPECT_EQ(Vector3(0.0f, 100.0f, 0.0f), sections[0]->GetTransform()->GetPosition());
  EXPECT_EQ(sections[0]->end->GetPosition(), sections[1]->GetTransform()->GetPosition());
  EXPECT_EQ(sections[1]->end->GetPosition(), sections[2]->GetTransform()->GetPosition());
  // The end offsets of A and B add up: (1, -5, 20) + (1, -10, 40) = (2, -15, 60), which from
  // height 100 puts C at (2, 85, 60). C's own length plays no part.
  EXPECT_EQ(Vector3(2.0f, 100.0f - 5.0f - 10.0f, 60.0f), sections[2]->GetTransform()->GetPosition());
}

TEST_F(TrackSectionBuilderTest, RebuildingDestroysThePreviousSectionsWhichTheirPoolReportsMissing) {
  runtime.RunFrames(1);
  builder->StartRoutine(builder->_BuildFromConfig({Template("a.json"), Template("b.json")}));
  runtime.RunFrames(3);
  // A copy of the references, because the rebuild replaces the builder's list. A reference to a
  // destroyed section tests false, which the loop below relies on.
  std::vector<Ref<TrackSection>> first = builder->currentSections;
  builder->StartRoutine(builder->_BuildFromConfig({Template("a.json")}));
  runtime.RunFrames(3);
  for (const auto& section : first) EXPECT_FALSE(section) << "the first build's sections are destroyed";
  ASSERT_EQ(1u, builder->currentSections.size());
  // The clone number goes on from the first build's 0 even though that clone is gone.
  EXPECT_EQ("A(Clone) 1", builder->currentSections[0]->GetSceneObject()->GetName());
  EXPECT_EQ(1u, log.Count("Missing object in pool A!"));
  // Pool B reports its loss although the second build uses no B section.
  EXPECT_EQ(1u, log.Count("Missing object in pool B!"));
}

// With no section to place there is nothing to wait for, so both lines are logged inside
// StartRoutine, without running another frame.
TEST_F(TrackSectionBuilderTest, AnEmptyConfigLogsBothLinesAtOnce) {
  runtime.RunFrames(1);
  builder->StartRoutine(builder->_BuildFromConfig({}));
  EXPECT_EQ(1u, log.Count("Start building track sections from config."));
  EXPECT_EQ(1u, log.Count("Finished building track sections."));
  EXPECT_TRUE(builder->currentSections.empty());
}

TEST_F(TrackSectionBuilderTest, LoadsEveryCatalogueSectionBeforeTheFirstFrame) {
  runtime.RunFrames(1);
  EXPECT_EQ(1u, log.Count("Loading track section assets"));
  ASSERT_EQ(3u, builder->allSections.size());
  // No "(Clone)" in the names: the list holds the loaded sections themselves, not pooled copies,
  // with a.json first and c.json last.
  EXPECT_EQ("A", builder->allSections[0]->GetSceneObject()->GetName());
  EXPECT_EQ("C", builder->allSections[2]->GetSceneObject()->GetName());
  std::size_t loaded = 0;
  // Only the beginning of the line is compared, so the rest of its text may vary from run to run.
  for (const std::string& message : log.Messages())
    loaded += message.starts_with("Loaded track sections in ");
  EXPECT_EQ(1u, loaded);
}

TEST_F(TrackSectionBuilderTest, RandomTracksFollowTheSlotPatternAndFallBackWhenAKindIsMissing) {
  runtime.RunFrames(1);
  // Only the empty and the jump section qualify for GrassLand; slots that want another kind fall
  // back to the whole selection.
  Engine::Random::Global().InitState(7);
  // Build places all its sections before it returns, unlike the config routine, so no frames are
  // run before the checks. The fixed random state above makes the picks repeatable.
  builder->Build(TrackTheme::GrassLand, 10);
  EXPECT_EQ(1u, log.Count("Found 2 section for theme GrassLand"));
  ASSERT_EQ(10u, builder->currentSections.size());
  // Slots 2, 4 and 6 are left out: they fall back to a random pick between A and B, so either kind
  // may stand there.
  for (int slot : {0, 8, 9}) EXPECT_EQ(ThemeOrder::Empty, builder->currentSections[slot]->orderType) << slot;
  for (int slot : {1, 3, 5, 7})
    EXPECT_EQ(ThemeOrder::Jump, builder->currentSections[slot]->orderType) << slot;

  // A section must carry all the themes asked for, not just one of them, so A and C drop out and B
  // alone remains. Slots that want another kind than Jump then fall back to B as well.
  builder->Build(TrackTheme::GrassLand | TrackTheme::Desert, 3);
  EXPECT_EQ(1u, log.Count("Found 1 section for theme GrassLand, Desert"));
  ASSERT_EQ(3u, builder->currentSections.size());
  for (const auto& section : builder->currentSections) EXPECT_EQ(ThemeOrder::Jump, section->orderType);

  // A theme without sections ends in an empty track and also clears the three sections of the
  // build before.
  builder->Build(TrackTheme::Beach, 10);
  EXPECT_EQ(1u, log.Count("Found 0 section for theme Beach"));
  EXPECT_TRUE(builder->currentSections.empty());
  builder->Build(TrackTheme::None, 0);
  EXPECT_TRUE(builder->currentSections.empty());
}

TEST(TrackThemeText, NamesTheSetBitsOrGivesTheNumber) {
  struct Case {
    int value;
    const char* text;
  };
  // The values are bit sets: 3 is 1 + 2 and 24 is 8 + 16, each with a name for both bits. 33 is 32
  // + 1, and since 32 has no name the whole value is given as a number, without naming the
  // GrassLand bit.
  for (const Case& c : {Case{0, "None"}, Case{1, "GrassLand"}, Case{3, "GrassLand, Desert"},
                        Case{24, "MountainsWinter, MountainPass"}, Case{33, "33"}}) {
    EXPECT_EQ(c.text, ToString(static_cast<TrackTheme>(c.value))) << c.value;
  }
}

// The theme shown is what the themes of all the track's sections have in common. In bits, A and D
// give 1 & 3 = 1, GrassLand; D and C give 3 & 2 = 2, Desert; D alone keeps 3, which is no single
// theme, so the default stays.
TEST_F(TrackSectionBuilderTest, ThemedItemsShowTheThemeTheLevelsSectionsShare) {
  runtime.RunFrames(1);
  const Ref<Engine::SceneObjectTemplate> decorated =
      store.Load<Engine::SceneObjectTemplate>("decorated/d.json");
  ASSERT_TRUE(decorated);
  struct Case {
    std::vector<Ref<Engine::SceneObjectTemplate>> track;
    const char* shown;  // null: the default item
  };
  const std::vector<Case> cases = {
      {{Template("a.json"), decorated}, "Pine"},    // a grass level's run-out shows grass decor
      {{decorated, Template("c.json")}, "Cactus"},  // the same run-out in a desert level
      {{decorated}, nullptr},                       // two themes and no level to choose: the default
  };
  for (const Case& c : cases) {
    builder->StartRoutine(builder->_BuildFromConfig(c.track));
    // Enough for the longest case: two sections need one frame for the second and one more to
    // finish.
    runtime.RunFrames(3);
    TrackThemeableItem* item = nullptr;
    // A and C have no themed item, so the search goes through the sections until it reaches the
    // one in D, wherever D stands in the track.
    for (const auto& section : builder->currentSections)
      if (!item) item = section->GetSceneObject()->GetComponentInChildren<TrackThemeableItem>(true);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(item->defaultItem);
    if (c.shown) {
      ASSERT_TRUE(item->item) << c.shown;
      // With 0 as the position, rfind matches at the very start only, which makes this a prefix
      // test; the pool adds a clone suffix to the name.
      EXPECT_EQ(0u, item->item->GetName().rfind(c.shown, 0)) << item->item->GetName();
      EXPECT_TRUE(item->item->IsActiveInHierarchy());
      EXPECT_FALSE(item->defaultItem->IsActiveSelf());
    } else {
      // Each build makes a new clone of D, so the field is still empty here and does not hold the
      // item of the case before.
      EXPECT_FALSE(item->item);
      EXPECT_TRUE(item->defaultItem->IsActiveSelf());
    }
  }
}

class TrackThemeableItemTest : public ::testing::Test {
 protected:
  // Follows the same order as the builder's fixture: folder, files, then store. The item is tested
  // by itself here, without a track.
  TrackThemeableItemTest() : root(MakeRoot(tmp.Root())), store(root.string()) {
    holder = SceneObject::Create("Holder");
    item = holder->AddComponent<TrackThemeableItem>();
    fallback = SceneObject::Create("Default", holder->GetTransform());
    item->defaultItem = fallback;
    // Desert appears twice, so the result depends on which entry wins; cactus.json comes first.
    item->map = {{TrackTheme::Desert, "items/cactus.json"},
                 {TrackTheme::Desert, "items/rock.json"},
                 {TrackTheme::Beach, ""}};
  }

  static std::filesystem::path MakeRoot(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "items");
    std::ofstream(dir / "items" / "cactus.json") << R"({ "objects": [ { "name": "Cactus" } ] })";
    std::ofstream(dir / "items" / "rock.json") << R"({ "objects": [ { "name": "Rock" } ] })";
    return dir;
  }

  GalewayTesting::TempDir tmp{"themeable"};
  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  std::filesystem::path root;
  Engine::AssetStore store;
  SceneObject* holder = nullptr;
  SceneObject* fallback = nullptr;
  TrackThemeableItem* item = nullptr;
};

TEST_F(TrackThemeableItemTest, TheFirstMatchingEntryIsShownAndTheDefaultOtherwise) {
  item->SetTheme(TrackTheme::Desert);
  ASSERT_TRUE(item->item);
  EXPECT_EQ("Cactus(Clone) 0", item->item->GetName());
  // The shown item hangs under the themed object and so moves along with it.
  EXPECT_EQ(holder->GetTransform(), item->item->GetTransform()->GetParent());
  EXPECT_FALSE(fallback->IsActiveSelf());

  // The pointer stays usable through the loop, because an item that is no longer shown is switched
  // off and not destroyed.
  SceneObject* cactus = item->item.Get();
  // GrassLand has no entry in the map. The field still points to the cactus after the change, so a
  // set item does not mean that it is on display: its active state tells that.
  for (TrackTheme theme : {TrackTheme::GrassLand, TrackTheme::Beach}) {
    item->SetTheme(theme);
    EXPECT_TRUE(fallback->IsActiveSelf());
    EXPECT_FALSE(cactus->IsActiveSelf()) << "the previous item goes back";
    EXPECT_EQ(cactus, item->item.Get()) << "the field keeps its previous value";
  }
}

}  // namespace
}  // namespace Mossbank::Galeway
