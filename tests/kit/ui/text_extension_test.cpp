/*
 * Checks what the text components write into a label: expanded tokens, version and time, random
 * list lines and a progress value. Labelled makes an inactive object with a label, the test adds
 * and configures a component, and activating the object fills the text. The configuration is
 * reached through static state, so the fixture installs it before each test and removes it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kit/text/game_config_asset.h"
#include "kit/text/localization_asset.h"
#include "kit/text/text_list_asset.h"
#include "kit/ui/progress/simple_fill_progress_bar.h"
#include "kit/ui/text/progress_bar_text_extension.h"
#include "kit/ui/text/random_text_from_list_text_extension.h"
#include "kit/ui/text/value_text_extension.h"
#include "kit/ui/text/variable_text_extension.h"
#include "platform/app/application.h"
#include "platform/core/time.h"
#include "platform/text/rich_text_label.h"
#include "ui_kit_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

using Core::Ui::VariableTextExtension;

class TextExtensionTest : public UiKitFixture {
 protected:
  TextExtensionTest() {
    Core::LocalizedText hello;
    hello.key = "hello";
    hello.English = "Hello";
    // The table is filled before it is handed to the configuration and made active, so the key is
    // there for the first lookup.
    table.items = {hello};
    config.SetName("Config");
    config.localizationTableAssets = {&table};
    config.SetActive();
    config.SetVariable("name", "Ana");
  }
  // The instance and the variable event are static and outlive the fixture. Left alone, they would
  // point at a destroyed configuration and carry listeners into the next test.
  ~TextExtensionTest() override {
    Core::GameConfigAsset::instance(nullptr);
    Core::GameConfigAsset::onVariableUpdated.Clear();
  }
  // An inactive object with a label: components are set up before it is activated.
  Engine::SceneObject* Labelled(const char* name, const char* text = "") {
    auto* object = Area(name, {0, 0, 200, 40});
    object->SetActive(false);
    // Each call replaces the fixture's label, so a test with two objects has to save the first
    // one's pointer.
    label = object->AddComponent<Engine::RichTextLabel>();
    label->SetText(text);
    return object;
  }

  // Declared before config, which keeps a pointer to it, and so destroyed after it.
  Core::LocalizationAsset table;
  Core::GameConfigAsset config;
  Engine::RichTextLabel* label = nullptr;
};

TEST_F(TextExtensionTest, ConfiguredTextExpandsItsTokensAndFollowsItsVariables) {
  auto* object = Labelled("Greeting");
  auto* text = object->AddComponent<VariableTextExtension>();
  // A bare name is looked up as a key in the table, while the v: prefix picks a variable of the
  // configuration.
  text->text = "{hello} {v:name}";
  object->SetActive(true);
  EXPECT_EQ(label->Text(), "Hello Ana");
  EXPECT_TRUE(text->containsVariables);
  config.SetVariable("name", "Ben");
  EXPECT_EQ(label->Text(), "Hello Ben");
  object->SetActive(false);
  config.SetVariable("name", "Cy");
  EXPECT_EQ(label->Text(), "Hello Ben") << "a disabled text no longer follows variables";
  object->SetActive(true);
  // The change to Cy was missed while disabled, so enabling has to expand the text afresh.
  EXPECT_EQ(label->Text(), "Hello Cy");
  text->text = "{hello}!";
  text->Reload();
  EXPECT_EQ(label->Text(), "Hello!");
}

TEST_F(TextExtensionTest, ConfiguredTextFollowsTheLanguage) {
  auto* object = Labelled("Greeting");
  auto* text = object->AddComponent<VariableTextExtension>();
  text->text = "{hello}";
  object->SetActive(true);
  Frame();
  // The right text is the same before and after the event, so the label is spoiled first to show
  // that the event rewrites it.
  label->SetText("stale");
  config.onLanguageChanged.Raise();
  EXPECT_EQ(label->Text(), "Hello");
}

TEST_F(TextExtensionTest, AnEmptyConfiguredTextDisablesItself) {
  auto* object = Labelled("Empty", "kept");
  auto* text = object->AddComponent<VariableTextExtension>();
  object->SetActive(true);
  EXPECT_FALSE(text->IsEnabled());
  // The label's own text survives: an empty configuration must not blank it.
  EXPECT_EQ(label->Text(), "kept");
}

TEST_F(TextExtensionTest, VersionIsFilledOnceAndTimeEveryFrame) {
  const std::string version(Engine::Application::Version());
  auto* versionOnly = Labelled("Version", "v{{v}}");
  versionOnly->AddComponent<ValueTextExtension>();
  versionOnly->SetActive(true);
  EXPECT_EQ(label->Text(), "v" + version);
  // Saved now, because the next call to Labelled points label elsewhere.
  Engine::RichTextLabel* versionLabel = label;

  auto* both = Labelled("Both", "{{v}} at {{time}} s");
  auto* value = both->AddComponent<ValueTextExtension>();
  both->SetActive(true);
  // The test never sets this flag; the component turns it on by itself when it finds the time
  // token.
  EXPECT_TRUE(value->updateTime);
  Frame();
  const std::string first = label->Text();
  runtime.RunFrames(30, kFrame);
  const std::string later = label->Text();
  EXPECT_EQ(first.rfind(version + " at ", 0), 0u) << first;
  EXPECT_EQ(later.find("{{"), std::string::npos) << later;
  EXPECT_NE(first, later) << "the clock runs";
  // Skips the version and the four characters of " at "; stof then stops at the space before the
  // s.
  const float shown = std::stof(later.substr(version.size() + 4));
  EXPECT_NEAR(shown, Engine::Time::GameTime(), 1e-3f);
  EXPECT_EQ(versionLabel->Text(), "v" + version) << "no time token, no rewrite";
}

TEST_F(TextExtensionTest, RandomLineComesFromTheList) {
  Core::TextListAsset tips;
  tips.texts = {"one", "two", "three"};
  auto* object = Labelled("Tip");
  auto* random = object->AddComponent<RandomTextFromListTextExtension>();
  random->textListAsset = &tips;
  object->SetActive(true);
  random->Initialize(true);
  // The choice is random, so the test checks membership over 20 draws and expects no particular
  // line.
  for (int i = 0; i < 20; ++i) {
    random->Reload();
    EXPECT_NE(std::find(tips.texts.begin(), tips.texts.end(), label->Text()), tips.texts.end())
        << label->Text();
  }
  // With nothing left to draw from, a reload must clear the label and not keep the last line.
  tips.texts.clear();
  random->Reload();
  EXPECT_EQ(label->Text(), "");
}

struct ValueCase {
  float progress;
  int decimals;
  const char* prefix;
  const char* suffix;
  const char* shown;
};

TEST_F(TextExtensionTest, ProgressValueIsTheRoundedRawFraction) {
  // Halves go to the even neighbour: 0.25 gives 0.2 and 0.125 gives 0.12. As a float, 0.35 lies
  // just below the half, so printing it directly with one digit would give 0.3; the expected 0.4
  // needs scaling to 3.5 before rounding. Trailing zeros are dropped, so 0 with one decimal shows
  // as "0".
  const ValueCase cases[] = {
      {0.25f, 1, "", "", "0.2"},   {0.35f, 1, "", "", "0.4"}, {0.5f, 1, "Run ", "!", "Run 0.5!"},
      {0.125f, 2, "", "", "0.12"}, {1.0f, 0, "", "", "1"},    {0.0f, 1, "", "", "0"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.shown);
    auto* barObject = Area("Bar", {0, 0, 10, 10});
    barObject->AddComponent<Ui::UiElement>();
    auto* bar = barObject->AddComponent<SimpleFillProgressBar>();
    auto* object = Labelled("Value");
    auto* text = object->AddComponent<ProgressBarTextExtension>();
    text->progressBar = bar;
    text->decimalPlaces = c.decimals;
    text->prefix = c.prefix;
    text->suffix = c.suffix;
    object->SetActive(true);
    Frame();
    // Set after the text is enabled, so the label has to follow the bar's change and not just read
    // it once at the start.
    bar->SetProgress(c.progress);
    EXPECT_EQ(label->Text(), c.shown);
    // The objects are not destroyed between cases, so both are switched off before the next pair
    // is made.
    barObject->SetActive(false);
    object->SetActive(false);
  }
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
