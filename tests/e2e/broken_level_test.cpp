// Levels that cannot be played, end to end: the shipped assets are copied and damaged one way at a
// time, and the run must log why, record the level with outcome "error" and move on, or end with
// exit code 1 and one line when no level is left.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "galeway_run.h"
#include "support/text_file.h"

namespace GalewayApp::Testing {
namespace {

namespace fs = std::filesystem;
using GalewayTesting::ReadText;
using GalewayTesting::WriteText;

// Changes only the first occurrence of from. A text that is not in the file is a fatal failure, so
// a case cannot pass or fail on assets that were never changed. The assertion leaves this function
// alone, which is why the looping tests ask HasFatalFailure afterwards.
void Replace(const fs::path& path, const std::string& from, const std::string& to) {
  std::string text = ReadText(path);
  const std::size_t at = text.find(from);
  ASSERT_NE(std::string::npos, at) << from << " in " << path;
  WriteText(path, text.replace(at, from.size(), to));
}

// Keeps the first half of the bytes, so a JSON file loses its closing brackets and can no longer
// be parsed as a whole.
void CutInHalf(const fs::path& path) {
  const std::string text = ReadText(path);
  WriteText(path, text.substr(0, text.size() / 2));
}

// A copy of the shipped assets in the runner's folder, for the runs to read.
fs::path CopyAssets(GalewayRunner& runner) {
  const fs::path copy = runner.Directory() / "assets";
  // Without the recursive option the subfolders, where the levels, scenes and templates lie, would
  // not be copied.
  fs::copy(fs::path(GALEWAY_SOURCE_DIR) / "assets", copy, fs::copy_options::recursive);
  // Run falls back on the shipped assets while no other folder is set, so this has to happen
  // before the first run.
  runner.UseAssets(copy);
  return copy;
}

constexpr const char* kMeadow = "levels/level_01_meadow.json";
constexpr const char* kMeadowScene = "scenes/level_01_meadow.json";

// One way to make a level unplayable. The function edits the copied assets in place, and the
// reason is searched for as part of the log, so it must match the logged wording exactly.
struct Damage {
  const char* name;
  std::function<void(const fs::path& assets)> apply;
  const char* reason;  // in the logged error after "cannot be played: "
};

TEST(BrokenLevel, EachDamagedLevelIsRecordedAsAnErrorAndPlayMovesOn) {
  // The brackets balance, so as JSON text this is well formed and only its depth can make the load
  // fail.
  const std::string deep = "{\"objects\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}";
  const Damage damages[] = {
      {"scene cut in half", [](const fs::path& a) { CutInHalf(a / kMeadowScene); },
       "its scene \"Level01Meadow\" could not be loaded"},
      {"scene nested 100 000 levels deep", [&](const fs::path& a) { WriteText(a / kMeadowScene, deep); },
       "its scene \"Level01Meadow\" could not be loaded"},
      {"empty scene", [](const fs::path& a) { WriteText(a / kMeadowScene, R"({"objects": []})"); },
       "it was not set up 30 s after its load began"},
      {"level definition cut in half", [](const fs::path& a) { CutInHalf(a / kMeadow); },
       "its level definition did not load"},
      {"sections of the wrong type",
       [](const fs::path& a) {
         // The old array is kept under another key so that the file stays valid JSON: "sections":
         // [a, b] becomes "sections": "grass", "old": [a, b]. Only the type of the field is wrong,
         // not the syntax.
         Replace(a / kMeadow, "\"sections\": [", "\"sections\": \"grass\", \"old\": [");
       },
       "its level definition lists no track section"},
      {"no sections",
       [](const fs::path& a) { Replace(a / kMeadow, "\"sections\": [", "\"sections\": [], \"old\": ["); },
       "its level definition lists no track section"},
      {"unknown scene",
       [](const fs::path& a) {
         // The definition itself still loads here; the failure comes one step later, when the
         // scene it names is looked for.
         Replace(a / kMeadow, "\"sceneName\": \"Level01Meadow\"", "\"sceneName\": \"Nowhere\"");
       },
       "its scene \"Nowhere\" could not be loaded"},
      {"missing section file", [](const fs::path& a) { fs::remove(a / "track/sections/grass_jump.json"); },
       "its track section 2 did not load"},
      {"broken player template", [](const fs::path& a) { CutInHalf(a / "templates/racers/player.json"); },
       "its scene has no player racer"},
      {"terrain a billion units wide",
       [](const fs::path& a) { Replace(a / kMeadowScene, "\"width\": 240", "\"width\": 1000000000"); },
       "its terrain generator's width is 1000000000"},
      {"section ending at z = 1e30",
       [](const fs::path& a) {
         // The end marker's z is the last number of its position, whatever its height.
         const fs::path file = a / "track/sections/grass_empty.json";
         std::string text = ReadText(file);
         // The marker is found by its name, and the first closing bracket after it is taken as the
         // end of its position. This relies on the position being the first array that follows the
         // name in the file.
         const std::size_t marker = text.find("\"name\": \"End\"");
         // Leaves only this lambda; the loop below notices the fatal failure and stops before a
         // run is started.
         ASSERT_NE(std::string::npos, marker) << file;
         const std::size_t close = text.find(']', marker);
         const std::size_t last = text.find_last_of("0123456789", close);
         std::size_t first = last;
         // Walks back over digits and the decimal point to the start of the number. For [0, -12.5,
         // 96.25] last is the final 5 and first ends on the 9, so 96.25 becomes 1e30. A minus sign
         // stops the walk and stays. The cast is needed because isdigit is undefined for negative
         // char values.
         while (first > 0 &&
                (std::isdigit(static_cast<unsigned char>(text[first - 1])) || text[first - 1] == '.'))
           --first;
         WriteText(file, text.replace(first, last + 1 - first, "1e30"));
       },
       "its track section 0 ends out of range"},
  };
  // Must be a reference: the index below is the distance of this element from the start of the
  // array, which a copy would not have.
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // The index gives each case its own folder name, broken_0, broken_1 and so on, without the
    // spaces of the case names. The runner's destructor removes the folder before the next case
    // copies the assets again.
    GalewayRunner runner(std::string("broken_") + std::to_string(&damage - damages));
    damage.apply(CopyAssets(runner));
    // An assertion in a helper returns from that helper only. Without this check the run would go
    // ahead on assets that were not damaged as intended.
    if (::testing::Test::HasFatalFailure()) return;
    const GalewayRun run = runner.Run({"--autoplay", "--levels", "1", "--max-frames", "6000"});
    // A level recorded as an error still counts towards --levels, so the run has done what was
    // asked and ends with 0. Code 1 is for the case where no level is left.
    EXPECT_EQ(0, run.exitCode) << run.log;
    // Fatal, because the lines below index the first record.
    ASSERT_EQ(1u, run.records.size()) << run.reportText << run.log;
    EXPECT_EQ("error", run.records[0].outcome);
    EXPECT_EQ(1, run.records[0].level);
    EXPECT_TRUE(run.records[0].standings.empty());
    const std::string line = "cannot be played: " + std::string(damage.reason);
    EXPECT_NE(std::string::npos, run.log.find(line)) << run.log;
    // The next definition is loaded in the same frame the failure is found.
    const std::size_t failure = run.log.find(line);
    // The search starts at the failure, so a scene load logged earlier does not count. If the
    // reason is missing it starts at 0 instead, and the missing reason is not reported a second
    // time here.
    EXPECT_NE(std::string::npos,
              run.log.find("Loading scene Level02Dunes", failure == std::string::npos ? 0 : failure))
        << run.log;
  }
}

// Two levels are asked for and the broken one uses up the first, so the second record must come
// from a level that was really played.
TEST(BrokenLevel, PlayGoesOnWithTheNextLevelDefinition) {
  GalewayRunner runner("broken_then_played");
  Replace(CopyAssets(runner) / kMeadow, "\"sections\": [", "\"sections\": [], \"old\": [");
  const GalewayRun run = runner.Run({"--autoplay", "--seed", "3", "--levels", "2", "--max-frames", "30000"});
  ASSERT_EQ(0, run.exitCode) << run.log;
  ASSERT_EQ(2u, run.records.size()) << run.reportText;
  EXPECT_EQ("error", run.records[0].outcome);
  // The record names the scene from the definition, although that scene was never raced.
  EXPECT_EQ("Level01Meadow", run.records[0].scene);
  EXPECT_EQ("Level02Dunes", run.records[1].scene);
  EXPECT_NE("error", run.records[1].outcome);
  EXPECT_EQ(8u, run.records[1].standings.size());
  ASSERT_TRUE(run.progress);
  // Winning the second level gives 1 and losing it gives 0. Had the skipped level been counted,
  // the values would be 2 and 1.
  EXPECT_EQ(run.records[1].outcome == "won" ? 1 : 0, run.progress->levelsCompleted)
      << "a skipped level is not progress";
}

// No --levels is given, so the run has to stop by itself once all three definitions have failed.
TEST(BrokenLevel, WhenNoLevelCanBePlayedTheRunEndsWithOneLineAndCodeOne) {
  GalewayRunner runner("none_playable");
  const fs::path assets = CopyAssets(runner);
  for (const char* level : {kMeadow, "levels/level_02_dunes.json", "levels/level_03_glacier.json"})
    Replace(assets / level, "\"sections\": [", "\"sections\": [], \"old\": [");
  const GalewayRun run = runner.Run({"--autoplay", "--max-frames", "6000"});
  EXPECT_EQ(1, run.exitCode) << run.log;
  // One record for each level: a second round through the list would give more than three.
  ASSERT_EQ(3u, run.records.size()) << run.reportText;
  for (const LevelRecord& record : run.records) EXPECT_EQ("error", record.outcome);
  EXPECT_NE(std::string::npos, run.log.find("galeway: no level can be played")) << run.log;
  // Shows that the run ended because nothing was playable, not because it used up its frames.
  EXPECT_EQ(std::string::npos, run.log.find("frame limit")) << run.log;
}

// A wrong value the game can replace with a default. Unlike Damage, the level must still be
// played, so check is given its record to see that the default took effect.
struct Nonsense {
  const char* name;
  std::function<void(const fs::path& assets)> apply;
  // Searched for as part of the log, so a case may leave out the beginning of the line, as the
  // second one does.
  const char* warning;
  std::function<void(const LevelRecord& record)> check;
};

// Leaves out the player, who stands as "You". The answer is also true when there is no computer
// racer at all.
bool AiNamed(const LevelRecord& record, const std::function<bool(const std::string&)>& test) {
  for (const StandingRecord& standing : record.standings)
    if (standing.name != "You" && !test(standing.name)) return false;
  return true;
}

TEST(NonsenseValues, AreNamedWithTheirFileAndFieldAndTheSoundDefaultIsUsed) {
  const Nonsense cases[] = {
      {"negative numAi",
       [](const fs::path& a) { Replace(a / kMeadowScene, "\"numAi\": 7", "\"numAi\": -1"); },
       "[warning] scenes/level_01_meadow.json: AI Manager: numAi is -1, expected 0 to 64; the default 7 is "
       "used",
       [](const LevelRecord& r) { EXPECT_EQ(8u, r.standings.size()); }},
      {"numAi beyond any race",
       [](const fs::path& a) { Replace(a / kMeadowScene, "\"numAi\": 7", "\"numAi\": 2000000000"); },
       "numAi is 2000000000, expected 0 to 64; the default 7 is used",
       [](const LevelRecord& r) { EXPECT_EQ(8u, r.standings.size()); }},
      {"no names",
       [](const fs::path& a) {
         Replace(a / "data/racer_names.json", "\"names\": [", "\"names\": [], \"old\": [");
       },
       "[warning] data/racer_names.json: fields.names is empty; the names of 'data/racer_names.txt' are used",
       [](const LevelRecord& r) {
         // "Racer" is the name given when there are no names, so it is excluded to show that the
         // names came from the list.
         EXPECT_TRUE(AiNamed(r, [](const std::string& name) { return !name.empty() && name != "Racer"; }));
       }},
      {"no names and no names list",
       [](const fs::path& a) {
         Replace(a / "data/racer_names.json", "\"names\": [", "\"names\": [], \"old\": [");
         // With the array emptied and the list gone, both sources of names are missing and the
         // last fallback has to serve.
         fs::remove(a / "data/racer_names.txt");
       },
       "[warning] data/racer_names.json: fields.names is empty; every computer racer is named \"Racer\"",
       [](const LevelRecord& r) {
         EXPECT_TRUE(AiNamed(r, [](const std::string& name) { return name == "Racer"; }));
       }},
      {"names list that names no file", [](const fs::path& a) { fs::remove(a / "data/racer_names.txt"); },
       "[warning] data/racer_names.json: fields.namesList: there is no file 'data/racer_names.txt'",
       [](const LevelRecord& r) {
         // The names in the JSON file are untouched here, so the racers keep real names and the
         // missing list only costs a warning.
         EXPECT_TRUE(AiNamed(r, [](const std::string& name) { return !name.empty() && name != "Racer"; }));
       }},
      {"removed game config key",
       [](const fs::path& a) {
         // Renaming the key keeps the file valid JSON while the field itself is no longer set.
         Replace(a / "config/game_config.json", "\"sandMaterial\"", "\"oldSandMaterial\"");
       },
       "[warning] config/game_config.json: fields.sandMaterial is not set; the default physics material is "
       "used",
       [](const LevelRecord& r) { EXPECT_EQ(8u, r.standings.size()); }},
  };
  for (const Nonsense& c : cases) {
    SCOPED_TRACE(c.name);
    GalewayRunner runner(std::string("nonsense_") + std::to_string(&c - cases));
    c.apply(CopyAssets(runner));
    if (::testing::Test::HasFatalFailure()) return;
    // The frame limit is five times that of the broken levels, because here a whole race has to
    // fit in.
    const GalewayRun run = runner.Run({"--autoplay", "--levels", "1", "--max-frames", "30000"});
    EXPECT_EQ(0, run.exitCode) << run.log;
    EXPECT_NE(std::string::npos, run.log.find(c.warning)) << run.log;
    ASSERT_EQ(1u, run.records.size()) << run.reportText;
    EXPECT_NE("error", run.records[0].outcome);
    c.check(run.records[0]);
  }
}

}  // namespace
}  // namespace GalewayApp::Testing
