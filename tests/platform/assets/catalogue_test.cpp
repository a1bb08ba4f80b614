/*
 * Checks the catalogue, which gives names to single assets and to groups of files, and the
 * patterns its folder entries use. The fixture fills the asset folder with eight files; tests then
 * write a catalogue.json and call SetRoot so that the store works from it. Faulty catalogues go
 * straight to AssetCatalogue::Parse, where each problem can be checked by its path. The pattern
 * test calls the matcher alone and needs no files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_fixture.h"
#include "platform/assets/asset_catalogue.h"
#include "platform/log/log_sinks.h"

namespace AssetTests {
namespace {

using Strings = std::vector<std::string>;

class CatalogueTest : public AssetFolderTest {
 protected:
  void SetUp() override {
    AssetFolderTest::SetUp();
    for (const char* file :
         {"track/sections/jump_snow.json", "track/sections/empty.json", "track/sections/evade.json",
          "track/sections/notes.txt", "track/extra/deep/collect.json", "track/extra/top.json",
          "audio/wind.ogg", "audio/music/theme.ogg"})
      Write(file, "{}");
  }
};

TEST_F(CatalogueTest, ANamedFolderListsEveryFileItsPatternsMatchSortedOnce) {
  Write("catalogue.json", R"({"folders": {
    "Track Sections": ["track/sections/*.json", "track/extra/**/*.json", "track/sections/e*.json"],
    "Sounds": "audio",
    "One": "audio/wind.ogg",
    "Nothing": ["track/none/*.json"]}})");
  _store->SetRoot(_root.string());
  // empty.json and evade.json match both the first and the third pattern but are listed once, and
  // notes.txt fails on its ending. The ** stands for no folder in track/extra/top.json and for one
  // in track/extra/deep/collect.json.
  EXPECT_EQ((Strings{"track/extra/deep/collect.json", "track/extra/top.json", "track/sections/empty.json",
                     "track/sections/evade.json", "track/sections/jump_snow.json"}),
            _store->Addresses("Track Sections"));
  // An entry without stars can name a folder, which lists the files at any depth below it, or a
  // single file, as in the next check.
  EXPECT_EQ((Strings{"audio/music/theme.ogg", "audio/wind.ogg"}), _store->Addresses("Sounds"));
  EXPECT_EQ((Strings{"audio/wind.ogg"}), _store->Addresses("One"));
  EXPECT_TRUE(_store->Addresses("Nothing").empty());
  // A name the catalogue lacks is taken as a folder of the root.
  EXPECT_EQ((Strings{"track/extra/deep/collect.json", "track/extra/top.json"}),
            _store->Addresses("track/extra"));
  EXPECT_TRUE(_store->Addresses("Unknown Folder").empty());
}

TEST_F(CatalogueTest, TheCatalogueIsNotItselfAnAddressOfTheRoot) {
  Write("catalogue.json", R"({"folders": {"Everything": "**"}})");
  _store->SetRoot(_root.string());
  Strings all = _store->Addresses("Everything");
  // The eight files of SetUp; the catalogue is the ninth in the folder and is left out.
  EXPECT_EQ(8u, all.size());
  EXPECT_EQ(all.end(), std::find(all.begin(), all.end(), "catalogue.json"));
}

TEST_F(CatalogueTest, BadCatalogueEntriesAreReportedAndTheGoodOnesKept) {
  Engine::AssetCatalogue catalogue;
  std::vector<Engine::LoadError> errors;
  ASSERT_TRUE(Engine::AssetCatalogue::Parse(R"({"aliases": {"A": "a.json", "B": 3},
      "folders": {"F": ["x/*.json", 7], "G": {"no": 1}}, "extra": 1})",
                                            "catalogue.json", catalogue, errors));
  EXPECT_EQ(1u, catalogue.aliases.size());
  EXPECT_EQ((Strings{"x/*.json"}), catalogue.folders["F"]);
  EXPECT_EQ(0u, catalogue.folders.count("G"));
  Strings paths;
  // An unknown member is only a warning, so it is marked to tell it apart from the errors.
  for (const auto& e : errors) paths.push_back(e.path + (e.IsError() ? "" : " (warning)"));
  EXPECT_EQ((Strings{"aliases.B", "folders.F[1]", "folders.G", "extra (warning)"}), paths);

  // Parse appends to the list, so after this the four failing calls below leave one entry each, in
  // the order of the calls.
  errors.clear();
  EXPECT_FALSE(Engine::AssetCatalogue::Parse("[1]", "catalogue.json", catalogue, errors));
  EXPECT_FALSE(Engine::AssetCatalogue::Parse("{", "catalogue.json", catalogue, errors));
  // 100000 arrays inside one another, far beyond the limit of 128, so the parser has to stop by
  // its own count and not by running out of stack.
  const std::string deep =
      R"({"aliases": {"A": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
  EXPECT_FALSE(Engine::AssetCatalogue::Parse(deep, "catalogue.json", catalogue, errors));
  EXPECT_FALSE(Engine::AssetCatalogue::Parse(R"({"aliases": {"A": 444444e4444444444}})", "catalogue.json",
                                             catalogue, errors));
  ASSERT_EQ(4u, errors.size());
  EXPECT_NE(std::string::npos, errors[1].message.find("invalid JSON"));
  EXPECT_EQ(0u, errors[3].message.find("invalid JSON: number overflow")) << errors[3].message;
  EXPECT_EQ(0u, errors[2].path.find("aliases.A[0][0]"));
  EXPECT_EQ("nested deeper than 128 levels", errors[2].message);

  // A broken catalogue file is logged when the store first reads it; the store goes on without it.
  Write("catalogue.json", "{ nope");
  Engine::CaptureLogSink log;
  _store->SetRoot(_root.string());
  // Asking for an address makes sure that the store has read the catalogue before the log is
  // checked.
  EXPECT_TRUE(_store->Exists("audio/wind.ogg"));
  ASSERT_EQ(1u, log.Messages(Engine::LogLevel::Error).size());
  EXPECT_EQ(0u, log.Messages(Engine::LogLevel::Error)[0].find("catalogue.json: invalid JSON"));
}

struct PatternCase {
  const char* pattern;
  const char* path;
  bool matches;
};

TEST(AddressPatternTest, StarsStayInASegmentAndDoubleStarsCrossThem) {
  const PatternCase cases[] = {
      {"a/*.json", "a/b.json", true},
      {"a/*.json", "a/b/c.json", false},
      {"a/*.json", "a/.json", true},
      {"a/?.json", "a/b.json", true},
      {"a/?.json", "a/bc.json", false},
      {"a/?json", "a//json", false},
      {"a/**/*.json", "a/b.json", true},
      {"a/**/*.json", "a/x/y/b.json", true},
      {"a/**", "a/x/y", true},
      {"a/**/b", "a/xb", false},
      {"**/b.json", "b.json", true},
      {"**/b.json", "x/ab.json", false},
      {"a/b.json", "a/b.json", true},
      {"a/b.json", "a/b.jsonx", false},
      {"*", "", true},
      {"a*b", "a/b", false},
      {"a/**/", "a/", true},
      {"a/**/", "a/b/", true},
      {"a/**/", "a/b", false},
      // Many stars against a long near miss: every way to split the path would be tried by a
      // backtracking matcher.
      {"a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
       false},
      {"a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
       true},
      {"**a**a**a**a**a**a**a**a**a**a**a**a**a**a**b", "aaaaaaaaaaaaaaaaaa/aaaaaaaaaaaaaaaaaaaaaaaaaaa",
       false},
      {"**/**/**/**/**/**/**/**/**/**/**/**/**/**/x", "a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/y", false},
      {"**/**/**/**/**/**/**/**/**/**/**/**/**/**/y", "a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/y", true},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.path);
    EXPECT_EQ(c.matches, Engine::MatchAddressPattern(c.pattern, c.path));
  }
  // As many stars as a catalogue file may hold: no recursion, so no depth to run out of.
  const std::string stars(100000, '*');
  // The stars read as 50000 pairs, which together match any text, slashes included. Only the final
  // b decides: "ab" and "a/b" end in it, "a/c" does not.
  EXPECT_TRUE(Engine::MatchAddressPattern(stars + "b", "ab"));
  EXPECT_TRUE(Engine::MatchAddressPattern(stars + "b", "a/b")) << "pairs of stars cross segments";
  EXPECT_FALSE(Engine::MatchAddressPattern(stars + "b", "a/c"));
}

}  // namespace
}  // namespace AssetTests
