/*
 * Checks how a GameAsset gets its id and guid, first on objects in memory and then on assets read
 * from JSON files. The in-memory tests call SetIdByName and ValidateGuid directly. The loading
 * tests write files into a temporary directory, open an AssetStore on it and compare the loaded
 * asset, and in part the captured log, with the file's text. Two small derived types stand in for
 * real assets, and they must be registered before a file can name them.
 */
#include "kit/text/game_asset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/core/fields.h"
#include "platform/core/runtime.h"
#include "platform/log/log_sinks.h"
#include "support/temp_dir.h"

namespace Tellwick::Kit::Core {
namespace {

namespace fs = std::filesystem;

class SampleAsset : public GameAsset {
  ENGINE_OBJECT(SampleAsset, "Tests.SampleAsset", GameAsset)
};

// A derived asset with fields of its own keeps the base's id field.
class ColourAsset : public GameAsset {
  ENGINE_OBJECT(ColourAsset, "Tests.ColourAsset", GameAsset)
 public:
  int shade = 0;
  // Binds the "shade" key under a file's "fields" to the member. The id is not listed here, yet it
  // loads as well.
  static void DeclareFields(Engine::Fields<ColourAsset>& f) { f.Add("shade", &ColourAsset::shade); }
};

// Uses EXPECT because ASSERT macros need a function returning void. On bad text the test is marked
// as failed and the guid is returned as it stands.
Guid Parse(std::string_view text) {
  Guid guid;
  EXPECT_TRUE(Guid::TryParse(text, guid)) << text;
  return guid;
}

TEST(GameAsset, SetIdByNameFillsAnEmptyIdOrAForcedOne) {
  struct Case {
    const char* name;
    const char* id;
    bool force;
    const char* expected;
  };
  // The id is replaced when it is empty or when force is set. The new id is the name in lower case
  // with each blank turned into an underscore, and letters such as Ö are lowered too. With force,
  // even an empty name replaces an existing id.
  const Case cases[] = {
      {"Snow Level", "", false, "snow_level"},
      {"Snow Level", "", true, "snow_level"},
      {"Snow Level", "custom", false, "custom"},
      {"Snow Level", "custom", true, "snow_level"},
      {"Big  Red Button", "", false, "big__red_button"},  // every blank, not runs of them
      {"already_lower", "", false, "already_lower"},
      {"Ölberg Straße", "", false, "ölberg_straße"},
      {"", "kept", false, "kept"},
      {"", "dropped", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    SampleAsset asset;
    // The name has to be set first, because the id is derived from it at the moment of the call.
    asset.SetName(c.name);
    asset.id = c.id;
    asset.SetIdByName(c.force);
    EXPECT_EQ(c.expected, asset.Id()) << c.name << " / " << c.id << " / " << c.force;
  }
}

TEST(GameAsset, ValidateGuidOnlyFillsTheAllZeroGuid) {
  SampleAsset fresh;
  EXPECT_TRUE(fresh.Guid().IsEmpty());
  EXPECT_TRUE(fresh.ValidateGuid());
  EXPECT_FALSE(fresh.Guid().IsEmpty());
  const Guid first = fresh.Guid();
  // The second call finds a guid in place and keeps it. True comes back either way, so the result
  // does not tell whether a new guid was made.
  EXPECT_TRUE(fresh.ValidateGuid());
  EXPECT_EQ(first, fresh.Guid());

  SampleAsset authored;
  authored.guid = Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_TRUE(authored.ValidateGuid());
  EXPECT_EQ(Parse("0f8fad5b-d9cb-469f-a165-70867728950e"), authored.Guid());

  SampleAsset other;
  other.ValidateGuid();
  // Two assets of the same type, both without a name, still get different guids.
  EXPECT_NE(first, other.Guid());
}

class GameAssetLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files name their types.
    Engine::TypeRegistry::Register<SampleAsset>();
    Engine::TypeRegistry::Register<ColourAsset>();
  }

  // The temporary stream is closed at the end of the statement, so the file is complete before a
  // store reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(_dir / name) << text; }

  GalewayTesting::TempDir _tmp{"game_asset"};
  // Initialized from _tmp and therefore declared after it, since members are built in order of
  // declaration.
  fs::path _dir = _tmp.Root();
  Engine::Runtime _runtime;
};

TEST_F(GameAssetLoading, FileGivesGuidIdAndName) {
  Write("snow.json", R"({ "type": "Tests.SampleAsset", "name": "Snow Level",
                          "guid": "0F8FAD5B-D9CB-469F-A165-70867728950E", "fields": { "id": "snow" } })");
  Write("plain.json", R"({ "name": "Plain", "fields": {} })");
  Engine::AssetStore store(_dir.string());
  // In place before the first load, so that a warning from either file would be caught.
  Engine::CaptureLogSink log;

  auto* snow = store.Load<SampleAsset>("snow.json");
  ASSERT_NE(nullptr, snow);
  // The file spells the guid in upper case; it compares equal to the lower-case form.
  EXPECT_EQ(Parse("0f8fad5b-d9cb-469f-a165-70867728950e"), snow->Guid());
  EXPECT_EQ("snow", snow->Id());
  EXPECT_EQ("Snow Level", snow->GetName());

  // The requested concrete type stands in for a missing "type"; no guid leaves it all zero.
  auto* plain = store.Load<SampleAsset>("plain.json");
  ASSERT_NE(nullptr, plain);
  EXPECT_TRUE(plain->Guid().IsEmpty());
  EXPECT_EQ("", plain->Id());
  EXPECT_TRUE(log.Messages(Engine::LogLevel::Warning).empty());
  EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

TEST_F(GameAssetLoading, LoadsAsTheBaseTypeWithDerivedFields) {
  Write("red.json", R"({ "type": "Tests.ColourAsset", "name": "Red",
                         "guid": "6ba7b8109dad11d180b400c04fd430c8", "fields": { "id": "red", "shade": 7 } })");
  Engine::AssetStore store(_dir.string());
  // The caller asks for the base type, and the "type" in the file decides which class is created.
  auto* asset = store.Load<GameAsset>("red.json");
  ASSERT_NE(nullptr, asset);
  // Ends the test on a wrong type, because the static_cast below relies on this check.
  ASSERT_TRUE(asset->GetType().IsA<ColourAsset>());
  EXPECT_EQ("red", asset->Id());
  EXPECT_EQ(7, static_cast<ColourAsset*>(asset)->shade);
  // The guid in the file has no dashes and still reads as the same value.
  EXPECT_EQ(Parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8"), asset->Guid());
}

TEST_F(GameAssetLoading, UnreadableGuidIsReportedAndLeftAllZero) {
  Write("broken.json", R"({ "type": "Tests.SampleAsset", "guid": "not-a-guid", "fields": { "id": "b" } })");
  Engine::AssetStore store(_dir.string());
  Engine::CaptureLogSink log;
  auto* asset = store.Load<SampleAsset>("broken.json");
  // A bad guid does not stop the load: the asset arrives with its other fields filled.
  ASSERT_NE(nullptr, asset);
  EXPECT_TRUE(asset->Guid().IsEmpty());
  EXPECT_EQ("b", asset->Id());
  const auto warnings = log.Messages(Engine::LogLevel::Warning);
  ASSERT_EQ(1u, warnings.size());
  // The warning has to name both the file and the offending text, so that an author can find the
  // mistake.
  EXPECT_NE(std::string::npos, warnings[0].find("broken.json")) << warnings[0];
  EXPECT_NE(std::string::npos, warnings[0].find("not-a-guid")) << warnings[0];
}

TEST_F(GameAssetLoading, TheAbstractBaseCannotBeAuthored) {
  Write("base.json", R"({ "type": "Tellwick.Kit.Core.GameAsset", "fields": { "id": "x" } })");
  Engine::AssetStore store(_dir.string());
  Engine::CaptureLogSink log;
  // The file's type matches the requested one, yet no object can be made of it, so the load
  // returns null and logs an error.
  EXPECT_EQ(nullptr, store.Load<GameAsset>("base.json"));
  EXPECT_FALSE(log.Messages(Engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace Tellwick::Kit::Core
