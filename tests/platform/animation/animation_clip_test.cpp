/*
 * Checks that animation clips load from JSON through the asset store, that broken ones are refused
 * with a useful message, and that play time maps to the right time within a clip. The file tests
 * write into a temporary directory that is also the store's root, then load by the same relative
 * path. The time test builds its clip in code and needs no files.
 */
#include "platform/animation/animation_clip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/log/log_sinks.h"
#include "support/temp_dir.h"

namespace AnimationTests {
namespace {

using Engine::AnimationClip;
using Engine::BoneChannel;

class ClipFileTest : public ::testing::Test {
 protected:
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::path full = _tmp.Root() / path;
    std::filesystem::create_directories(full.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a load reads it.
    std::ofstream(full, std::ios::binary) << text;
  }
  // Declared before the store, which reads its root while being constructed. Destruction runs in
  // reverse, so the store is gone before the directory object.
  GalewayTesting::TempDir _tmp{"clips"};
  Engine::Runtime _runtime;
  Engine::AssetStore _store{_tmp.Root().string()};
};

TEST_F(ClipFileTest, AClipFileLoadsItsCurvesAndEvents) {
  // The two curves use the two accepted forms: a bare list of [time, value] keys, and an object
  // with a "keys" list.
  Write("anim/run.json", R"({"type": "Engine.AnimationClip", "name": "Run", "fields": {
    "length": 0.8, "loop": true,
    "curves": [{"bone": "LegL", "property": "rotation.x", "curve": [[0, -30], [0.4, 30], [0.8, -30]]},
               {"bone": "Hips", "property": "scale.y", "curve": {"keys": [[0, 1]]}}],
    "events": [{"time": 0.2, "operation": "Footstep"}, {"time": 0.6, "operation": "Footstep"}]}})");
  auto* clip = _store.Load<AnimationClip>("anim/run.json");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(0.8f, clip->length);
  EXPECT_TRUE(clip->loop);
  ASSERT_EQ(2u, clip->curves.size());
  EXPECT_EQ(BoneChannel::RotationX, clip->Channel(0));
  EXPECT_EQ(BoneChannel::ScaleY, clip->Channel(1));
  EXPECT_FLOAT_EQ(30.0f, clip->curves[0].curve.Evaluate(0.4f));
  ASSERT_EQ(2u, clip->events.size());
  EXPECT_EQ("Footstep", clip->events[1].operation);
}

TEST_F(ClipFileTest, ABrokenClipIsRefusedWithAMessageNamingTheProblem) {
  struct Case {
    const char* label;
    const char* fields;
    const char* mentions;
  };
  // Each case breaks one thing, so the message can be tied to that problem.
  const Case cases[] = {
      {"unknown property", R"({"curves": [{"bone": "Hips", "property": "colour.r", "curve": [[0, 1]]}]})",
       "unknown property 'colour.r'"},
      {"no bone", R"({"curves": [{"property": "position.x", "curve": [[0, 1]]}]})", "names no bone"},
      {"zero length", R"({"length": 0})", "length must be a positive"},
      {"event past the end", R"({"length": 1, "events": [{"time": 1.5, "operation": "Footstep"}]})",
       "event 'Footstep' lies outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The same path is rewritten for each case, so a refused load must not be remembered, or later
    // cases would log no error of their own.
    Write("anim/bad.json", std::string(R"({"type": "Engine.AnimationClip", "fields": )") + c.fields + "}");
    // Created anew for each case, after the file is written, so it holds the messages of this load
    // alone.
    Engine::CaptureLogSink log;
    EXPECT_EQ(nullptr, _store.Load<AnimationClip>("anim/bad.json"));
    const auto errors = log.Messages(Engine::LogLevel::Error);
    // Asserted because back() on an empty list is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(std::string::npos, errors.back().find("anim/bad.json")) << errors.back();
    EXPECT_NE(std::string::npos, errors.back().find(c.mentions)) << errors.back();
  }
}

TEST(ClipTime, WrapsWhenLoopingAndHoldsOtherwise) {
  AnimationClip clip;
  clip.length = 2.0f;
  struct Case {
    bool loop;
    float playTime;
    float clipTime;
  };
  // Looping removes whole lengths: 5.5 with length 2 becomes 5.5 - 4 = 1.5, and exactly 2 becomes
  // 0. A negative time gives 0 and is not wrapped from the end, which would be 1. Without looping,
  // times past the end stay at 2.
  const Case cases[] = {{true, 0.5f, 0.5f},  {true, 2.0f, 0.0f},  {true, 5.5f, 1.5f}, {true, -1.0f, 0.0f},
                        {false, 0.5f, 0.5f}, {false, 2.0f, 2.0f}, {false, 5.5f, 2.0f}};
  for (const Case& c : cases) {
    clip.loop = c.loop;
    EXPECT_FLOAT_EQ(c.clipTime, clip.ClipTime(c.playTime)) << c.loop << " " << c.playTime;
  }
}

}  // namespace
}  // namespace AnimationTests
