/*
 * Writes a short replay with ReplayWriter and checks that ParseReplay returns the same values, and
 * that it refuses the text once damaged. The replay is text: a header, then lines for frames,
 * pointers and levels, and a closing line with a checksum. Written produces the good text that
 * most tests start from, and LoadReplay adds reading the file and comparing the game version. The
 * parsed pointers of all frames share one list, into which each frame points by a first index and
 * a count.
 */
#include "app/replay/replay_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace GalewayApp {
namespace {

namespace fs = std::filesystem;

class ReplayFileTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time out of each other's folder. Tests
  // within one process reuse the name, which works because each removes the folder when it is
  // done.
  ReplayFileTest() : _dir(fs::temp_directory_path() / ("galeway_replay_" + std::to_string(::getpid()))) {
    fs::create_directories(_dir);
  }
  ~ReplayFileTest() override { fs::remove_all(_dir); }

  // Three frames: nothing, a mouse and a finger, a finger let go; a level after the second.
  std::string Written() {
    const std::string path = (_dir / "run.replay").string();
    ReplayWriter writer;
    std::string error;
    // An ASSERT here would not compile: it returns without a value, and this function returns a
    // string.
    EXPECT_TRUE(writer.Open(path, "1.2.3", -42, 540, 960, 3, error)) << error;
    writer.Frame(1.0f / 60.0f, nullptr, 0);
    // Values such as 0.1f and 1e-7f have no short exact decimal form, so a format that rounded
    // them would be caught when they are compared exactly.
    const Engine::PointerInput two[] = {{-1, {0.1f, 959.75f}, true, {}}, {3, {270.333f, 1e-7f}, false, {}}};
    writer.Frame(0.02f, two, 2);
    writer.Level("Level Two Words");
    const Engine::PointerInput one[] = {{0, {-5.5f, 12.0f}, false, {}}};
    writer.Frame(0.3333333f, one, 1);
    // The file is read back only after Close, when everything buffered has reached it.
    EXPECT_TRUE(writer.Close());
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string Save(const std::string& text) {
    const std::string path = (_dir / "saved.replay").string();
    // Binary mode matters here: translated line breaks would no longer be the bytes the checksum
    // was taken over.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path _dir;
};

TEST_F(ReplayFileTest, GivesBackExactlyWhatWasWritten) {
  Replay replay;
  std::string error;
  ASSERT_TRUE(ParseReplay(Written(), replay, error)) << error;
  EXPECT_EQ("1.2.3", replay.gameVersion);
  EXPECT_EQ(-42, replay.seed);
  EXPECT_EQ(540, replay.screenWidth);
  EXPECT_EQ(960, replay.screenHeight);
  EXPECT_EQ(3, replay.levelLimit);
  ASSERT_EQ(3u, replay.frames.size());
  // Compares the bits rather than the values, since a replay has to feed the game the very same
  // step. For 1/60 they are 3c888889, the number the damage table looks for.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(1.0f / 60.0f), std::bit_cast<std::uint32_t>(replay.frames[0].delta));
  EXPECT_EQ(0u, replay.frames[0].count);
  ASSERT_EQ(2u, replay.frames[1].count);
  // None from the first frame, two from the second and one from the third.
  ASSERT_EQ(3u, replay.pointers.size());
  const Engine::PointerInput& mouse = replay.pointers[replay.frames[1].first];
  EXPECT_EQ(-1, mouse.id);
  EXPECT_EQ(0.1f, mouse.position.x);
  EXPECT_EQ(959.75f, mouse.position.y);
  EXPECT_TRUE(mouse.pressed);
  EXPECT_EQ(1e-7f, replay.pointers[replay.frames[1].first + 1].position.y);
  EXPECT_FALSE(replay.pointers[replay.frames[2].first].pressed);
  EXPECT_EQ(-5.5f, replay.pointers[replay.frames[2].first].position.x);
  ASSERT_EQ(1u, replay.levels.size());
  // A level is filed under the index of the last frame written before it: two frames were out, so
  // 1.
  EXPECT_EQ(1, replay.levels[0].frame);
  EXPECT_EQ("Level Two Words", replay.levels[0].scene);
}

struct Damage {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  std::string (*damage)(std::string text);
  const char* reason;  // part of the error
};

// Changes the first match only. If the text is not found it comes back unchanged, and the row then
// fails because the replay still parses.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(ReplayFileTest, RefusesADamagedFileSayingWhy) {
  // The expected reasons also fix the order of the checks. Bad frame and pointer lines are
  // reported as such, not as a checksum error, so lines are judged before the checksum. Changing
  // 3c888889 to 3c888888 leaves a valid step that only the checksum can catch. 7fc00000 is the bit
  // pattern of a NaN, and bc888889 is 3c888889 with the sign bit set.
  const Damage cases[] = {
      {"empty", [](std::string) { return std::string(); }, "not a galeway replay"},
      {"another kind of file", [](std::string) { return std::string("{\"objects\": []}\n"); },
       "not a galeway replay"},
      {"wrong magic", [](std::string t) { return Replace(t, "galeway-replay", "galeway-replaz"); },
       "not a galeway replay"},
      {"a later format", [](std::string t) { return Replace(t, "galeway-replay 1", "galeway-replay 2"); },
       "format this game cannot read"},
      {"cut in half", [](std::string t) { return t.substr(0, t.size() / 2); }, "truncated"},
      {"end line lost", [](std::string t) { return t.substr(0, t.rfind("end ")); }, "truncated"},
      {"last break lost", [](std::string t) { return t.substr(0, t.size() - 1); }, "truncated"},
      {"a byte changed", [](std::string t) { return Replace(t, "f 3c888889 0", "f 3c888888 0"); },
       "checksum"},
      {"checksum changed",
       [](std::string t) { return t.replace(t.size() - 2, 1, t[t.size() - 2] == '0' ? "1" : "0"); },
       "checksum"},
      {"a frame lost", [](std::string t) { return Replace(t, "f 3c888889 0\n", ""); }, "frames are missing"},
      {"more after the end", [](std::string t) { return t + "f 3c888889 0\n"; }, "more follows"},
      {"a pointer count too high", [](std::string t) { return Replace(t, "f 3c888889 0", "f 3c888889 17"); },
       "wrong pointer count"},
      {"a pointer count that lies", [](std::string t) { return Replace(t, "f 3c888889 0", "f 3c888889 1"); },
       "wrong pointer count"},
      {"a delta that is not a number",
       [](std::string t) { return Replace(t, "f 3c888889 0", "f 7fc00000 0"); }, "damaged frame"},
      {"a negative delta", [](std::string t) { return Replace(t, "f 3c888889 0", "f bc888889 0"); },
       "damaged frame"},
      {"a pressed flag of 2", [](std::string t) { return Replace(t, " 0\nlevel", " 2\nlevel"); },
       "damaged pointer"},
      {"no seed", [](std::string t) { return Replace(t, "seed -42", "seed"); }, "no seed"},
      {"a zero screen", [](std::string t) { return Replace(t, "screen 540 960", "screen 0 960"); },
       "no screen size"},
      {"a giant line", [](std::string t) { return Replace(t, "level ", "level " + std::string(5000, 'x')); },
       "longer than a replay writes"},
      {"an unknown line", [](std::string t) { return Replace(t, "level ", "lever "); }, "unknown line"},
  };
  // Made once; each damage gets its own copy by value, so no row sees the changes of another.
  const std::string valid = Written();
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    Replay replay;
    std::string error;
    EXPECT_FALSE(ParseReplay(c.damage(valid), replay, error));
    EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    // Position 0 means the message begins with the word, not merely contains it.
    EXPECT_EQ(0u, error.find("line ")) << "the error names the line: " << error;
  }
}

TEST_F(ReplayFileTest, LoadingRefusesAnotherGameVersionAndAMissingFile) {
  const std::string path = Save(Written());
  Replay replay;
  std::string error;
  EXPECT_TRUE(LoadReplay(path, "1.2.3", replay, error)) << error;
  // The file is whole and parsed a moment ago; the version alone makes it unusable.
  EXPECT_FALSE(LoadReplay(path, "1.2.4", replay, error));
  EXPECT_NE(std::string::npos, error.find("recorded by galeway 1.2.3, this is galeway 1.2.4")) << error;
  EXPECT_FALSE(LoadReplay((_dir / "none.replay").string(), "1.2.3", replay, error));
  EXPECT_NE(std::string::npos, error.find("cannot read it")) << error;
}

TEST_F(ReplayFileTest, ALevelNameWithABreakStaysOneLine) {
  const std::string path = (_dir / "break.replay").string();
  ReplayWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(path, "1", 0, 10, 10, 0, error));
  // Written as it is, the break would leave "lines" on a line of its own, which the parser refuses
  // as unknown. The writer puts a space there instead. No frame is written either, so a replay
  // without frames has to parse.
  writer.Level("two\nlines");
  ASSERT_TRUE(writer.Close());
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Replay replay;
  ASSERT_TRUE(ParseReplay(text, replay, error)) << error;
  ASSERT_EQ(1u, replay.levels.size());
  EXPECT_EQ("two lines", replay.levels[0].scene);
}

}  // namespace
}  // namespace GalewayApp
