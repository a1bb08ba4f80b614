/*
 * Drives the asset store through files in a temporary folder: data assets, templates and texts are
 * loaded by alias or path, and the tests check their fields, reference counts, address rules and
 * errors. AssetStoreTest writes a catalogue, two levels, a template and a text, arranged so that
 * loading Level 1 pulls in the others. Tests that need bad input write their own files and catch
 * the messages with a CaptureLogSink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log_sinks.h"
#include "platform/reflection/clone.h"

namespace AssetTests {
namespace {

using Engine::AssetStore;
using Engine::LogLevel;
using Engine::SceneObject;
using Engine::SceneObjectTemplate;
using Engine::TextAsset;

// The part field names the child Board by its path in the template, and Ghost is stored inactive,
// so a clone can be checked for both a remapped reference and a kept flag.
constexpr const char* kRacer = R"({"objects": [{"name": "Racer",
  "components": [{"type": "Tests.Assets.Pinger", "fields": {"power": 3, "part": {"ref": "Racer/Board"}}}],
  "children": [{"name": "Board"}, {"name": "Ghost", "active": false}]}]})";

class AssetStoreTest : public AssetFolderTest {
 protected:
  void SetUp() override {
    AssetFolderTest::SetUp();
    // The store already exists when this file is written; the aliases still work because the
    // catalogue is read only when the store first needs it.
    Write("catalogue.json",
          R"({"aliases": {"Level 1": "levels/level_01.json", "Level 2": "levels/level_02.json"}})");
    Write("templates/racer.json", kRacer);
    Write("text/names.txt", "Ada\nBo\n");
    Write("levels/level_01.json", R"({"type": "Tests.Assets.Level", "name": "Snow", "guid": "0f8e",
      "fields": {"number": 1, "fog": "#FF000080",
                 "racer": {"asset": "templates/racer.json"}, "racerPinger": {"asset": "templates/racer.json"},
                 "next": {"asset": "Level 2"}, "names": {"asset": "text/names.txt"},
                 "sections": [{"asset": "templates/racer.json"}, null]}})");
    // Has neither type nor name: the type asked for decides what it becomes, and the name comes
    // from the file.
    Write("levels/level_02.json", R"({"fields": {"number": 2}})");
  }
};

TEST_F(AssetStoreTest, ADataAssetLoadsItsFieldsAndTheAssetsItRefersTo) {
  auto* level = _store->Load<Level>("Level 1");
  ASSERT_TRUE(level);
  EXPECT_EQ("Snow", level->GetName());
  EXPECT_EQ("0f8e", level->GuidText());
  EXPECT_EQ("levels/level_01.json", level->Address());
  EXPECT_EQ(1, level->number);
  EXPECT_EQ(1, level->numberWhenLoaded) << "OnLoaded runs after the fields are in place";
  // The last byte of #FF000080 is the alpha: hexadecimal 80 is 128, hence 128/255.
  EXPECT_TRUE(Engine::Color::ExactlyEquals(Engine::Color(1, 0, 0, 128.0f / 255.0f), level->fog));

  // A template reference gives the template's root object, or the component asked for on it.
  SceneObject* racer = level->racer.Get();
  ASSERT_TRUE(racer);
  EXPECT_EQ("Racer", racer->GetName());
  EXPECT_EQ(racer->GetComponent<Pinger>(), level->racerPinger.Get());
  ASSERT_EQ(2u, level->sections.size());
  EXPECT_EQ(racer, level->sections[0].Get());
  // A null in the list keeps its slot as an unassigned reference, so two entries in the file give
  // two here.
  EXPECT_FALSE(level->sections[1].WasAssigned());
  // Find is tested before its result is used, so a template that is not loaded fails the
  // comparison instead of crashing the test.
  EXPECT_EQ(racer, _store->Find("templates/racer.json")
                       ? static_cast<SceneObjectTemplate*>(_store->Find("templates/racer.json"))->Root()
                       : nullptr);

  ASSERT_TRUE(level->next);
  EXPECT_EQ(2, level->next->number);
  EXPECT_EQ("level_02", level->next->GetName()) << "without a name the file's stem names the asset";
  ASSERT_TRUE(level->names);
  EXPECT_EQ("Ada\nBo\n", level->names->Text());
}

TEST_F(AssetStoreTest, ALoadedTemplateNeverComesAliveButItsClonesDo) {
  auto* racer = _store->Load<SceneObjectTemplate>("templates/racer.json");
  ASSERT_TRUE(racer && racer->Root());
  SceneObject* root = racer->Root();
  EXPECT_TRUE(root->IsActiveSelf()) << "the root keeps its authored flag";
  // The root's own flag and its state in the hierarchy differ here: the template lives in a hidden
  // scene, and its OnCreate does not run there.
  EXPECT_FALSE(root->IsActiveInHierarchy());
  EXPECT_TRUE(root->GetScene()->IsHidden());
  EXPECT_EQ(0, Pinger::creates);
  EXPECT_EQ(nullptr, Engine::FindFirstOfType<Pinger>(true)) << "searches never see templates";
  EXPECT_EQ(nullptr, _runtime->FindSceneObject("Racer"));

  // Cloning is what brings the object to life: the copy lands in a visible scene and its Pinger
  // gets the first OnCreate call, taking creates from 0 to 1.
  SceneObject* clone = Engine::Clone(root);
  ASSERT_TRUE(clone);
  EXPECT_EQ("Racer(Clone)", clone->GetName());
  EXPECT_FALSE(clone->GetScene()->IsHidden());
  EXPECT_TRUE(clone->IsActiveInHierarchy());
  EXPECT_EQ(1, Pinger::creates);
  auto* pinger = clone->GetComponent<Pinger>();
  EXPECT_EQ(3, pinger->power);
  // The reference follows the copy: it points at the clone's own Board, not at the Board in the
  // template.
  EXPECT_EQ(clone->GetTransform()->Find("Board")->GetSceneObject(), pinger->part.Get());
  EXPECT_FALSE(clone->GetTransform()->Find("Ghost")->GetSceneObject()->IsActiveSelf());
  // Takes an object of the template, not the asset itself, and leads back to the file it came
  // from.
  EXPECT_EQ("templates/racer.json", _store->AddressOf(*root));
}

TEST_F(AssetStoreTest, OneAddressIsOneSharedAssetWithACountOfItsLoads) {
  Level* first = _store->Load<Level>("Level 2");
  // The alias, the spelling with ./ and a doubled slash, and the one with a backslash resolve to
  // one path, so the three loads share one asset and bring its count to 3.
  Level* second = _store->Load<Level>("./levels//level_02.json");
  Level* third = _store->Load<Level>("levels\\level_02.json");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, third);
  EXPECT_EQ(3, _store->ReferenceCount(first));
  EXPECT_EQ(first, _store->Find("Level 2"));
  EXPECT_EQ(3, _store->ReferenceCount(first)) << "Find takes no count";

  // A Ref adds nothing to the store's count: while it is held, two releases still take 3 down to
  // 1, and the third makes it read as empty.
  Engine::Ref<Level> held(first);
  _store->Release(first);
  _store->Release(first);
  EXPECT_EQ(1, _store->ReferenceCount(first));
  EXPECT_TRUE(held);
  _store->Release(first);
  EXPECT_FALSE(held) << "the last release destroys the asset";
  EXPECT_EQ(nullptr, _store->Find("Level 2"));
  // Has to stay before Frame(), after which first points to freed memory.
  EXPECT_EQ(0, _store->ReferenceCount(first));
  Frame();  // its memory goes at the end of the frame

  Level* again = _store->Load<Level>("Level 2");
  ASSERT_TRUE(again);
  EXPECT_EQ(1, _store->ReferenceCount(again));

  Engine::CaptureLogSink log;
  // Made on the stack and not by the store, so there is no count to take down and the release is
  // answered with a warning.
  Level stray;
  _store->Release(&stray);
  EXPECT_EQ(1u, log.Messages(LogLevel::Warning).size());
}

TEST_F(AssetStoreTest, ReleasingATemplateRemovesItsObjects) {
  auto* racer = _store->Load<SceneObjectTemplate>("templates/racer.json");
  ASSERT_TRUE(racer);
  Engine::Ref<SceneObject> root(racer->Root());
  Engine::Ref<SceneObjectTemplate> asset(racer);
  // The single load took one count, so this release destroys the asset and its objects; both
  // references read as empty at once, without a frame in between.
  _store->Release(racer);
  EXPECT_FALSE(root);
  EXPECT_FALSE(asset);
  // No frame has run since the release, so the address must be free for a new load before the old
  // memory goes.
  auto* reloaded = _store->Load<SceneObjectTemplate>("templates/racer.json");
  ASSERT_TRUE(reloaded && reloaded->Root());
}

struct ResolveCase {
  const char* address;
  const char* path;  // nullptr: does not resolve
};

TEST_F(AssetStoreTest, AddressesResolveToPathsUnderTheRoot) {
  // Resolving works on the text and does not need the file to exist: "level 1" misses the alias by
  // its case and comes back unchanged. levels/../../outside.json goes down one folder and up two,
  // so it ends above the root and is refused.
  const ResolveCase cases[] = {
      {"levels/level_01.json", "levels/level_01.json"},
      {"Level 1", "levels/level_01.json"},
      {"./levels/./level_01.json", "levels/level_01.json"},
      {"levels//level_01.json", "levels/level_01.json"},
      {"levels\\level_01.json", "levels/level_01.json"},
      {"level 1", "level 1"},  // aliases are exact
      {"", nullptr},
      {"/etc/passwd", nullptr},
      {"C:/game/x.json", nullptr},
      {"../outside.json", nullptr},
      {"levels/../../outside.json", nullptr},
      {".", nullptr},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.address);
    std::string path;
    std::string error;
    EXPECT_EQ(c.path != nullptr, _store->Resolve(c.address, path, &error));
    if (c.path) {
      EXPECT_EQ(c.path, path);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  EXPECT_TRUE(_store->Exists("Level 1"));
  // A folder is not an asset, even though the path is there on disk.
  EXPECT_FALSE(_store->Exists("levels"));
  EXPECT_FALSE(_store->Exists("levels/level_09.json"));
}

struct LoadErrorCase {
  const char* label;
  const char* file;  // written under the root; nullptr writes nothing
  const char* text;
  const char* address;
  // Held as a function and called in the loop, so the table does not need the type information
  // while it is being built.
  const Engine::TypeInfo& (*type)();
  // Just a part of the expected message, so the wording around it can change without breaking the
  // case.
  const char* mentions;
};

TEST_F(AssetStoreTest, AnAssetThatCannotLoadGivesNullAndOneClearError) {
  const LoadErrorCase cases[] = {
      {"missing file", nullptr, nullptr, "levels/none.json", &Level::StaticType, "there is no file"},
      {"broken JSON", "levels/broken.json", R"({"fields": {"number": 1)", "levels/broken.json",
       &Level::StaticType, "not a data asset file"},
      {"unknown type", "levels/alien.json", R"({"type": "No.Such.Type", "fields": {}})", "levels/alien.json",
       &Level::StaticType, "'No.Such.Type' is not a registered type"},
      {"another asset type", "levels/palette.json", R"({"type": "Tests.Assets.Palette"})",
       "levels/palette.json", &Level::StaticType, "it is a Tests.Assets.Palette, not a Tests.Assets.Level"},
      {"a type that is no asset", "levels/pinger.json", R"({"type": "Tests.Assets.Pinger"})",
       "levels/pinger.json", &Level::StaticType, "not an asset type"},
      {"an empty template", "templates/empty.json", R"({"objects": []})", "templates/empty.json",
       &SceneObjectTemplate::StaticType, "holds no object"},
      {"a template that is not one", "templates/data.json", R"({"type": "Tests.Assets.Level"})",
       "templates/data.json", &SceneObjectTemplate::StaticType, "not a template file"},
      {"an address out of the folder", nullptr, nullptr, "../secret.json", &Level::StaticType,
       "leaves the asset folder"},
      {"a type the file was loaded as before", nullptr, nullptr, "text/names.txt", &Level::StaticType,
       "loaded as a Engine.TextAsset"},
  };
  Write("text/names.txt", "Ada");
  // The last case depends on this load: the address is then held as text, and asking for it as a
  // Level fails on the type it already has.
  ASSERT_TRUE(_store->Load<TextAsset>("text/names.txt"));
  for (const LoadErrorCase& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.file) Write(c.file, c.text);
    Engine::CaptureLogSink log;
    EXPECT_EQ(nullptr, _store->Load(c.address, c.type()));
    std::vector<std::string> errors = log.Messages(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    // Other errors with details may come first; the last one is the summary that names the address
    // as it was asked for.
    const std::string& last = errors.back();
    // A position of 0 means that the message begins with this text.
    EXPECT_EQ(0u, last.find("Asset '" + std::string(c.address) + "' could not be loaded: ")) << last;
    EXPECT_NE(std::string::npos, last.find(c.mentions)) << last;
  }
}

TEST_F(AssetStoreTest, ProblemsInsideAFileThatLoadsAreLoggedWithTheirPath) {
  // The number is a string and next leads to no file, so these two are reported. The fog has three
  // components, which is accepted, with the alpha taken as 1.
  Write(
      "levels/sloppy.json",
      R"({"type": "Tests.Assets.Level", "fields": {"number": "one", "fog": [0, 1, 0], "next": {"asset": "nowhere.json"}}})");
  Engine::CaptureLogSink log;
  std::vector<Engine::LoadError> errors;
  auto* level = _store->Load<Level>("levels/sloppy.json", &errors);
  ASSERT_TRUE(level) << "bad values fall back to defaults; the asset still loads";
  EXPECT_EQ(0, level->number);
  EXPECT_TRUE(Engine::Color::ExactlyEquals(Engine::Color(0, 1, 0, 1), level->fog));
  EXPECT_FALSE(level->next.WasAssigned());
  ASSERT_EQ(2u, errors.size());
  EXPECT_EQ("levels/sloppy.json", errors[0].file);
  EXPECT_EQ("fields.number", errors[0].path);
  EXPECT_EQ("fields.next", errors[1].path);
  EXPECT_NE(std::string::npos, errors[1].message.find("'nowhere.json'")) << errors[1].message;
  EXPECT_TRUE(log.Contains(errors[0].ToString()));
}

TEST_F(AssetStoreTest, AFileThatRefersToItselfFailsInsteadOfLoopingForever) {
  Write("levels/loop_a.json",
        R"({"type": "Tests.Assets.Level", "fields": {"next": {"asset": "levels/loop_b.json"}}})");
  Write("levels/loop_b.json",
        R"({"type": "Tests.Assets.Level", "fields": {"next": {"asset": "levels/loop_a.json"}}})");
  Engine::CaptureLogSink log;
  // Loading loop_a loads loop_b, which asks for loop_a while that is still under way. Only this
  // inner reference is refused, so a->next is loop_b and the next of loop_b stays unassigned.
  auto* a = _store->Load<Level>("levels/loop_a.json");
  ASSERT_TRUE(a);
  ASSERT_TRUE(a->next);
  EXPECT_FALSE(a->next->next.WasAssigned());
  bool reported = false;
  for (const std::string& line : log.Messages(LogLevel::Error))
    reported = reported || line.find("refers to itself") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(AssetStoreTest, TextAssetsKeepTheFileAsItIs) {
  // The length is passed because the text has a zero byte in it, at which the literal would
  // otherwise end; the five bytes are a, zero, b, carriage return and line feed.
  Write("text/raw.bin", std::string("a\0b\r\n", 5));
  auto* text = _store->Load<TextAsset>("text/raw.bin");
  ASSERT_TRUE(text);
  EXPECT_EQ(5u, text->Bytes().size());
  EXPECT_EQ("raw", text->GetName());
  // A JSON file asked for as any asset says what it is.
  EXPECT_TRUE(_store->Load("templates/racer.json", Engine::Asset::StaticType())
                  ->GetType()
                  .IsA<SceneObjectTemplate>());
  EXPECT_TRUE(_store->Load("levels/level_02.json", Engine::Asset::StaticType())->GetType().IsA<TextAsset>())
      << "without a type, a data file is only text";
}

}  // namespace
}  // namespace AssetTests
