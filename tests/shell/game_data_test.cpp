/*
 * Tests the GameData hub on its own, without a runtime: its operations raise events, and its fog
 * accessors read and write through the renderer data. Operations are called directly, and their
 * effects are seen through listeners, a captured log or the fog feature itself. The fog settings
 * belong to the feature, so the hub hands out a pointer to them and keeps no copy.
 */
#include "shell/game_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/log/log_sinks.h"

namespace Mossbank::Galeway {
namespace {

TEST(GameData, EachOperationRaisesItsOwnEventOnly) {
  struct Case {
    const char* name;
    std::function<void(GameData&)> call;
    const char* raised;
  };
  const Case cases[] = {
      {"OnSplashScreenCompleted", [](GameData& d) { d.OnSplashScreenCompleted(); }, "splash"},
      {"OnLevelStarted", [](GameData& d) { d.OnLevelStarted(); }, "started"},
      {"OnLevelCompleted", [](GameData& d) { d.OnLevelCompleted(); }, "completed"},
      {"OnLevelFailed", [](GameData& d) { d.OnLevelFailed(); }, "failed"},
      {"OnRequestNextLevel", [](GameData& d) { d.OnRequestNextLevel(); }, "next"},
      {"RequestSave", [](GameData& d) { d.RequestSave(); }, "save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData data;
    // A listener creates its key on its first call, so comparing the full map fails on a wrong
    // event, an extra one or a second raise.
    std::map<std::string, int> counts;
    data.onSplashScreenCompleted.Add([&] { ++counts["splash"]; });
    data.onLevelStarted.Add([&] { ++counts["started"]; });
    data.onLevelCompleted.Add([&] { ++counts["completed"]; });
    data.onLevelFailed.Add([&] { ++counts["failed"]; });
    data.onRequestNextLevel.Add([&] { ++counts["next"]; });
    data.onSaveRequested.Add([&] { ++counts["save"]; });
    c.call(data);
    EXPECT_EQ((std::map<std::string, int>{{c.raised, 1}}), counts);
  }
}

TEST(GameData, SplashCompletionIsLoggedBeforeListenersRunAndWithoutAny) {
  Engine::CaptureLogSink log;
  GameData data;
  data.OnSplashScreenCompleted();
  EXPECT_EQ(1u, log.Count("Splash screen completed."));

  log.Clear();
  bool loggedFirst = false;
  data.onSplashScreenCompleted.Add([&] { loggedFirst = log.Contains("Splash screen completed."); });
  data.OnSplashScreenCompleted();
  EXPECT_TRUE(loggedFirst);
}

TEST(GameData, FogSettingsAreThoseOfTheFogFeatureAtTheFogIndex) {
  Engine::FogRendererFeature fog;
  fog.settings.density = 0.25f;
  Engine::RendererFeature other;
  Engine::RendererData renderer;
  GameData data;

  EXPECT_EQ(nullptr, data.fogSettings()) << "no renderer data";

  data.rendererData = &renderer;
  EXPECT_EQ(nullptr, data.fogSettings()) << "no features";

  // The fog feature sits at position 1 here and is not searched for, so the getter gives null and
  // the setter below changes nothing.
  renderer.rendererFeatures = {&other, &fog};
  EXPECT_EQ(nullptr, data.fogSettings()) << "the fog feature is not the first";
  Engine::FogSettings replacement;
  replacement.density = 0.5f;
  data.fogSettings(replacement);
  EXPECT_EQ(0.25f, fog.settings.density) << "nothing to write to";

  renderer.rendererFeatures = {&fog, &other};
  ASSERT_EQ(&fog.settings, data.fogSettings());
  EXPECT_EQ(0.25f, data.fogSettings()->density);
  // The replacement now has density 0.5 and end distance 42; comparing the whole struct shows that
  // both arrive in the feature.
  replacement.endDistance = 42.0f;
  data.fogSettings(replacement);
  EXPECT_EQ(replacement, fog.settings);
}

}  // namespace
}  // namespace Mossbank::Galeway
