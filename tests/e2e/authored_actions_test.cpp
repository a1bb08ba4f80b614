// Every pointer action the shipped scenes name is one the game registers, so no button of a scene
// silently does nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "content_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/ui_events/event_trigger.h"

namespace Mossbank::Galeway::Testing {
namespace {

using AuthoredActions = ContentFixture;

// Collects action names by searching the scene files as text, then builds a button for each name,
// clicks it and reads the log.
TEST_F(AuthoredActions, EveryActionAButtonNamesIsKnown) {
  // The match is exact, so it depends on the scene files having a single space after the colon.
  const std::string marker = "\"action\": \"";
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(AssetsRoot() + "/scenes")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
      const std::size_t begin = at + marker.size();
      names.insert(text.substr(begin, text.find('"', begin) - begin));
    }
  }
  // These two names also guard the search: if it found nothing, the loop below would pass without
  // testing anything.
  EXPECT_TRUE(names.count("ShowRewardedAd")) << "the fail view's rewarded-ad button";
  EXPECT_TRUE(names.count("CloseAd")) << "the ad's close button";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Engine::SceneObject* button = Engine::SceneObject::Create("Button " + name);
    auto* trigger = button->AddComponent<Engine::EventTrigger>();
    Engine::EventTriggerEntry click;
    click.actions.push_back({Engine::Ref<Engine::Object>(button), name, ""});
    trigger->triggers.push_back(click);
    // Drops messages from the setup, so that only those of the click count.
    log.Clear();
    Engine::PointerEventData data;
    trigger->OnPointerClick(data);
    EXPECT_FALSE(
        log.Contains("Unknown pointer action \"" + name + "\" on Button " + name + "; it does nothing"));
    // The message after the check is evaluated only when it fails, so element 0 is not read from
    // an empty log.
    EXPECT_EQ(0u, log.Lines().size()) << log.Lines()[0].message;
  }
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
