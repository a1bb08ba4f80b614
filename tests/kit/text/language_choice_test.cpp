/*
 * Checks how a language code becomes a Language and how ChooseLanguage applies it to a config. The
 * fixture's table has English and German for both keys but French for only one, which separates
 * complete languages from incomplete ones. The config starts in Japanese, which the choosing tests
 * never ask for, so a kept language and a changed one look different. The last test takes the same
 * path through a GameManager, with the code coming from the application.
 */
#include "kit/text/language_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/text/game_manager.h"
#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"

namespace Tellwick::Kit::Core {
namespace {

TEST(LanguageFromCode, ReadsTheLanguagePartOfACode) {
  struct Case {
    const char* code;
    std::optional<Language> language;
  };
  // The part before '_' or '-' decides, in either case, so "DE_at" is German. For Chinese the
  // region matters too: cn is simplified, tw and hk are traditional. "den" shows that the whole
  // part must match, not just its first two letters.
  for (const Case& c :
       {Case{"de", Language::German}, Case{"DE_at", Language::German}, Case{"en_us", Language::English},
        Case{"fr-CA", Language::French}, Case{"zh_cn", Language::ChineseSimplified},
        Case{"zh_tw", Language::ChineseTraditional}, Case{"zh_hk", Language::ChineseTraditional},
        Case{"ja", Language::Japanese}, Case{"pt_br", std::nullopt}, Case{"", std::nullopt},
        Case{"den", std::nullopt}}) {
    EXPECT_EQ(c.language, LanguageFromCode(c.code)) << c.code;
  }
}

class LanguageChoiceTest : public ::testing::Test {
 protected:
  LanguageChoiceTest() {
    LocalizedText go;
    go.key = "go";
    go.English = "Go";
    go.German = "Los";
    go.French = "Allez";
    // French is left empty here, so one missing text out of two is enough to make that language
    // incomplete.
    LocalizedText stop;
    stop.key = "stop";
    stop.English = "Stop";
    stop.German = "Halt";
    table.items = {go, stop};
    config.localizationTableAssets = {&table};
    config.language = Language::Japanese;
  }

  int Warnings() const { return static_cast<int>(log.Messages(Engine::LogLevel::Warning).size()); }

  // Declared before config, which refers to it, so the table is destroyed after the config.
  LocalizationAsset table;
  GameConfigAsset config;
  Engine::CaptureLogSink log;
};

TEST_F(LanguageChoiceTest, ALanguageWithEveryTextIsChosenSilently) {
  ChooseLanguage(config, "de_at");
  EXPECT_EQ(Language::German, config.language);
  EXPECT_EQ(0, Warnings());
}

TEST_F(LanguageChoiceTest, NoCodeKeepsTheAuthoredLanguage) {
  ChooseLanguage(config, "");
  EXPECT_EQ(Language::Japanese, config.language);
  EXPECT_EQ(0, Warnings());
}

TEST_F(LanguageChoiceTest, AnIncompleteOrUnknownLanguageFallsBackToEnglishWithOneWarning) {
  // "fr" lacks one text, "pt_br" maps to no language, and "ko" has no text in the table at all.
  for (const char* code : {"fr", "pt_br", "ko"}) {
    SCOPED_TRACE(code);
    // The sink is shared by the loop, so without clearing it the count of one warning would fail
    // from the second code on.
    log.Clear();
    config.language = Language::Japanese;
    ChooseLanguage(config, code);
    EXPECT_EQ(Language::English, config.language);
    ASSERT_EQ(1, Warnings());
    EXPECT_NE(std::string::npos, log.Messages(Engine::LogLevel::Warning)[0].find(code));
  }
}

TEST_F(LanguageChoiceTest, WithoutTablesNoLanguageIsComplete) {
  config.localizationTableAssets.clear();
  // An empty list of tables counts as incomplete, although no text is missing from it.
  EXPECT_FALSE(HasCompleteTexts(config, Language::English));
}

TEST_F(LanguageChoiceTest, TheKitsManagerShowsThePlayersLanguageOnlyWhenItFollowsIt) {
  struct Case {
    bool follow;
    const char* asked;
    Language shown;
  };
  for (const Case& c : {Case{true, "de", Language::German}, Case{true, "pt_br", Language::English},
                        Case{false, "de", Language::Japanese}}) {
    SCOPED_TRACE(testing::Message() << c.asked << (c.follow ? ", followed" : ", not followed"));
    Engine::Runtime runtime;
    config.language = Language::Japanese;
    // The manager acts on this during SetActive(true), so it has to be set before then, like the
    // two manager fields below.
    Engine::Application::SetLanguage(c.asked);
    Engine::SceneObject* object = Engine::SceneObject::Create("Bootstrap");
    object->SetActive(false);
    auto* manager = object->AddComponent<GameManager>();
    manager->configAsset = &config;
    manager->followPlayerLanguage = c.follow;
    object->SetActive(true);
    EXPECT_EQ(c.shown, config.language);
    EXPECT_EQ(GameConfigAsset::instance(), &config);
    GameConfigAsset::instance(nullptr);
  }
  // The application's language is static and would otherwise carry over into later tests.
  Engine::Application::SetLanguage("");
}

}  // namespace
}  // namespace Tellwick::Kit::Core
