/*
 * Checks how GameConfigAsset turns texts with brace tokens into display text by way of variables,
 * icons, phrases, colours and automatic formatting rules. The fixture links a phrase table and a
 * palette to a config and makes it the active one, and the static text functions then work on that
 * config. Tests that change the tables, the language or the rules call Reload before they look at
 * the result. The active config and the variable event are static, so TearDown resets both. The
 * last test follows the same path through a GameItemAsset.
 */
#include "kit/text/game_config_asset.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/text/game_item_asset.h"
#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/log/log_sinks.h"

namespace Tellwick::Kit::Core {
namespace {

using Strings = std::vector<std::string>;

// German may be left out and is then empty, which the phrase table test relies on.
LocalizedText Entry(std::string key, std::string english, std::string german = {}) {
  LocalizedText entry;
  entry.key = std::move(key);
  entry.English = std::move(english);
  entry.German = std::move(german);
  return entry;
}

// A config with one phrase table, a palette and a few variables, active for each test.
class GameConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The texts of greet and starred contain tokens themselves, to show that one expansion does
    // not reach into a phrase's own text.
    table.items = {
        Entry("hello", "Hello", "Hallo"), Entry("greet", "Hi {v:name}"), Entry("coin", "Coin"),
        Entry("ü_日", "Unicode"),         Entry("gilded", "Gold"),       Entry("starred", "{i:star}")};
    gold.SetName("Gold");
    gold.id = "gold";
    gold.color = Engine::Color(1.0f, 0.84f, 0.0f, 1.0f);
    palette.colors = {&gold};
    config.SetName("Text Config");
    config.localizationTableAssets = {&table};
    config.colorPalette = &palette;
    config.SetActive();
    config.SetVariable("name", "Ana");
    // These two values are tokens again, one for the phrase pass and one for the icon pass.
    config.SetVariable("money", "{coin}");
    config.SetVariable("badge", "{i:star}");
  }
  void TearDown() override {
    // The static pointer would otherwise still refer to this fixture's config after it is gone.
    GameConfigAsset::instance(nullptr);
    // Listeners capture test locals by reference and must not stay in the static event for later
    // tests.
    GameConfigAsset::onVariableUpdated.Clear();
  }

  // Rules applied by ApplyAutoFormationSettings, resolved as SetActive would.
  void UseRules(std::vector<TextAutoFormationSettingsItem> items) {
    // The config points to the rules member, so the items are swapped first and Reload then picks
    // them up.
    rules.settings = std::move(items);
    config.textAutoFormationSettings = &rules;
    config.Reload();
  }

  Engine::Runtime runtime;
  LocalizationAsset table;
  ColorAsset gold;
  ColorPaletteAsset palette;
  TextAutoFormationSettings rules;
  // Declared last and so destroyed first, while the table, palette and rules it points to still
  // exist.
  GameConfigAsset config;
};

TEST_F(GameConfigTest, GetTextExpandsVariablesThenIconsThenPhrases) {
  const std::string version(Engine::Application::Version());
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"Hi {v:name}!", "Hi Ana!"},
      {"{v:name} and {v:name}", "Ana and Ana"},
      {"v{v:v}", "v" + version},
      {"a {v:missing} b", "a  b"},
      {"a {missing} b", "a  b"},
      {"{Hello}", ""},  // keys are case-sensitive
      {"{i:coin} x", "<sprite name=coin> x"},
      {"{hello}{hello}, {coin}", "HelloHello, Coin"},
      {"{{hello}}", "{Hello}"},
      {"{ü_日}", "Unicode"},
      // A variable's value is expanded by the later passes.
      {"{v:money}", "Coin"},
      {"{v:badge}", "<sprite name=star>"},
      // A phrase's own tokens wait for the next expansion.
      {"{greet}", "Hi {v:name}"},
      {"{starred}", "{i:star}"},
      // Colours, and brace groups that are no token, stay as written.
      {"{c:gold}", "{c:gold}"},
      {"{a-b} {v:a b} {i:x.y}", "{a-b} {v:a b} {i:x.y}"},
  };
  // The passes run in a fixed order, so {v:money} becomes {coin} and then Coin. {greet} yields Hi
  // {v:name} only after the variable pass is over, so that token stays. In {{hello}} the inner
  // group is replaced and the outer braces remain.
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(GameConfigAsset::GetText(text), expected);
  }
  // The second call expands the variable that the first one brought in with the phrase.
  EXPECT_EQ(GameConfigAsset::GetText(GameConfigAsset::GetText("{greet}")), "Hi Ana");
}

TEST_F(GameConfigTest, ReservedVariablesWinOverStoredOnes) {
  config.SetVariable("v", "stored");
  config.SetVariable("t", "stored");
  EXPECT_EQ(GameConfigAsset::GetText("{v:v}"), std::string(Engine::Application::Version()));
  // The game time, rounded half to even.
  const std::pair<int, std::string> cases[] = {{0, "0"}, {10, "2"}, {4, "4"}, {1, "4"}};
  for (const auto& [frames, expected] : cases) {
    runtime.RunFrames(frames, 0.25f);
    SCOPED_TRACE(runtime.Time().time);
    EXPECT_EQ(GameConfigAsset::GetText("{v:t}s"), expected + "s");
  }
}

TEST_F(GameConfigTest, SetVariableRaisesEveryTimeAndRemoveRaisesNothing) {
  std::vector<std::pair<std::string, std::string>> raised;
  GameConfigAsset::onVariableUpdated.Add(
      [&](const std::string& key, const std::string& value) { raised.emplace_back(key, value); });
  config.SetVariable("score", "1");
  // The value is the same as before, and the event is still raised.
  config.SetVariable("score", "1");
  config.SetVariable("score", "2");
  EXPECT_EQ(GameConfigAsset::GetText("{v:score}"), "2");
  config.RemoveVariable("score");
  // Removing a key that was never set is allowed and is just as silent.
  config.RemoveVariable("never-set");
  EXPECT_EQ(GameConfigAsset::GetText("[{v:score}]"), "[]");
  EXPECT_EQ(raised, (std::vector<std::pair<std::string, std::string>>{
                        {"score", "1"}, {"score", "1"}, {"score", "2"}}));
}

TEST_F(GameConfigTest, TextContainsVariableLooksForVariableTokensOnly) {
  // Only the form of the token counts, not whether the variable exists: x is never set here. An
  // empty name passes, while a hyphen keeps the group from being a token.
  const std::pair<const char*, bool> cases[] = {{"{v:x}", true},  {"a {v:} b", true}, {"{x}", false},
                                                {"{i:x}", false}, {"{v:a-b}", false}, {"", false}};
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(GameConfigAsset::TextContainsVariable(text), expected) << text;
}

TEST_F(GameConfigTest, FormattingRulesWrapAndReplaceEveryOccurrence) {
  // Builds one rule. An empty replace keeps the found text, and a null colour adds no colour tag.
  auto rule = [](std::string text, bool bold, ColorAsset* color, std::string replace,
                 bool localized = false) {
    TextAutoFormationSettingsItem item;
    item._text = std::move(text);
    item.localized = localized;
    item.bold = bold;
    item.color = color;
    item.replace = std::move(replace);
    return item;
  };
  struct Case {
    const char* what;
    std::vector<TextAutoFormationSettingsItem> rules;
    const char* text;
    const char* expected;
  };
  // The channel 0.84 gives 0.84 * 255 = 214.2, rounded to 214, which is D6. The bold tag goes
  // outside the colour tag.
  const std::string goldTag = "<b><color=#FFD600FF>Gold</color></b>";
  const Case cases[] = {
      {"bold and coloured",
       {rule("Gold", true, &gold, "")},
       "Gold or Gold",
       "<b><color=#FFD600FF>Gold</color></b> or "
       "<b><color=#FFD600FF>Gold</color></b>"},
      {"each rule uses its own tags",
       {rule("Gold", true, nullptr, ""), rule("Coin", false, nullptr, "")},
       "Gold Coin",
       "<b>Gold</b> Coin"},
      {"a replacement may be an icon",
       {rule("coin", false, nullptr, "{i:coin}")},
       "a coin, a coin",
       "a <sprite name=coin>, a <sprite name=coin>"},
      {"a replacement lands inside the tags", {rule("coin", true, nullptr, "{coin}")}, "coin", "<b>Coin</b>"},
      {"a localized rule searches for the phrase",
       {rule("{hello}", true, nullptr, "", true)},
       "Hello!",
       "<b>Hello</b>!"},
      {"an unlocalized rule searches for its text as written",
       {rule("{hello}", true, nullptr, "")},
       "Hello {hello}",
       "Hello <b>{hello}</b>"},
      {"later rules see earlier tags",
       {rule("Gold", true, nullptr, ""), rule("b>", false, nullptr, "i>")},
       "Gold",
       "<i>Gold</i>"},
      {"an empty text formats nothing", {rule("", true, &gold, "x")}, "Gold", "Gold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rules run in list order on the result of the rule before. In the case on earlier tags, Gold
    // first becomes <b>Gold</b>, and replacing b> by i> then hits both the opening and the closing
    // tag.
    UseRules(c.rules);
    EXPECT_EQ(GameConfigAsset::ApplyAutoFormationSettings(c.text), c.expected);
  }
  UseRules({rule("Gold", true, nullptr, "")});
  // The phrase is expanded before the rules run, so the rule finds Gold although the input only
  // contains {gilded}.
  EXPECT_EQ(GameConfigAsset::GetTextFormatted("{gilded}"), "<b>Gold</b>");
  config.textAutoFormationSettings = nullptr;
  EXPECT_EQ(GameConfigAsset::ApplyAutoFormationSettings("Gold"), "Gold");
}

TEST_F(GameConfigTest, ColourTagsClampAndRoundEachChannel) {
  // Channels are clamped to 0..1, scaled by 255 and rounded with halves to even: 127.5 gives 128
  // (80), 25.5 gives 26 (1A) and 76.5 gives 76 (4C).
  const std::pair<Engine::Color, const char*> cases[] = {
      {{1.0f, 0.84f, 0.0f, 1.0f}, "<color=#FFD600FF>"},
      {{2.0f, -1.0f, 0.5f, 0.5f}, "<color=#FF008080>"},
      {{0.1f, 0.2f, 0.3f, 0.0f}, "<color=#1A334C00>"},
  };
  for (const auto& [color, expected] : cases) EXPECT_EQ(GameConfigAsset::ColorTag(color), expected);
}

TEST_F(GameConfigTest, ReplaceColorNamesPaletteColoursAndDropsUnknownOnes) {
  // GetText leaves colour tokens alone, so they are resolved here. The closing tag is plain text
  // and passes through.
  EXPECT_EQ(GameConfigAsset::ReplaceColor("{c:gold}Gold</color>"), "<color=#FFD600FF>Gold</color>");
  EXPECT_EQ(GameConfigAsset::ReplaceColor("a{c:silver}b{c:}c"), "abc");
  // Without a palette each colour is unknown, so the token is dropped and the text around it
  // stays.
  config.colorPalette = nullptr;
  EXPECT_EQ(GameConfigAsset::ReplaceColor("a{c:gold}b"), "ab");
}

TEST_F(GameConfigTest, ThePhraseTableTakesTheLanguageAndTheLastEntryOfAKey) {
  LocalizationAsset later;
  later.items = {Entry("hello", "Hello again", ""), Entry("extra", "Extra", "Extra DE")};
  // A null table in the list is skipped. Later tables win, so hello takes the text of the last
  // one.
  config.localizationTableAssets = {&table, nullptr, &later};
  struct Case {
    Language language;
    Strings expected;
  };
  // The lines come back sorted by key. In German, hello is empty because the later entry has no
  // German text and still replaces Hallo. A language value outside the known ones falls back to
  // English.
  const Case cases[] = {
      {Language::English,
       {"[coin] - [Coin]", "[extra] - [Extra]", "[gilded] - [Gold]", "[greet] - [Hi {v:name}]",
        "[hello] - [Hello again]", "[starred] - [{i:star}]", "[ü_日] - [Unicode]"}},
      // An empty text is stored as empty, not filled from English.
      {Language::German,
       {"[coin] - []", "[extra] - [Extra DE]", "[gilded] - []", "[greet] - []", "[hello] - []",
        "[starred] - []", "[ü_日] - []"}},
      {static_cast<Language>(99),
       {"[coin] - [Coin]", "[extra] - [Extra]", "[gilded] - [Gold]", "[greet] - [Hi {v:name}]",
        "[hello] - [Hello again]", "[starred] - [{i:star}]", "[ü_日] - [Unicode]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    config.language = c.language;
    // The phrases are resolved for one language at a time, so a new language shows after a reload.
    config.Reload();
    EXPECT_EQ(config.FindText(), c.expected);
  }
  // A missing key gives a null pointer, which keeps it apart from a phrase whose text is empty.
  EXPECT_EQ(GameConfigAsset::GetLocalizedText("missing"), nullptr);
}

TEST_F(GameConfigTest, ActivationIsLoggedAndShownByTheEditorTint) {
  // Created after SetUp, so the activation of the fixture's own config is not among the messages.
  Engine::CaptureLogSink log;
  GameConfigAsset other;
  other.SetName("Other Config");
  // The tint is green while the config is the active one and red once another has taken its place.
  EXPECT_EQ(config.CurrentIsActiveColor(), Engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
  other.SetActive();
  EXPECT_EQ(GameConfigAsset::instance(), &other);
  EXPECT_EQ(config.CurrentIsActiveColor(), Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(log.Messages(), Strings{"Active config: Other Config"});
  // The new config has no tables and no variables.
  EXPECT_EQ(GameConfigAsset::GetText("{hello} {v:name}"), " ");
}

TEST_F(GameConfigTest, WithoutAConfigTextsPassThroughAndTheMistakeIsLoggedOnce) {
  GameConfigAsset::instance(nullptr);
  Engine::CaptureLogSink log;
  // Variables and phrases turn into nothing without a config, while icon tags need none. The three
  // blanks in the result are those around the two dropped tokens.
  EXPECT_EQ(GameConfigAsset::GetText("a {hello} {v:name} {i:x}"), "a   <sprite name=x>");
  EXPECT_EQ(GameConfigAsset::ApplyAutoFormationSettings("Gold"), "Gold");
  // Both calls above ran without a config, yet they share one error message.
  EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 1u);
}

TEST_F(GameConfigTest, AGameItemExpandsItsLocalizedTextsTwiceBeforeFormatting) {
  TextAutoFormationSettingsItem bold;
  bold._text = "Ana";
  // The rule looks for Ana as written, which can only match once the variable has been expanded.
  bold.localized = false;
  bold.bold = true;
  UseRules({bold});
  GameItemAsset item;
  item.label = "{greet}";
  item.description = "{v:name} {coin}";
  item.isLocalized = true;
  // Runs after the fields are set; the four getters below then reflect them.
  item.Update();
  EXPECT_EQ(item.Label(), "Hi {v:name}");
  // Label holds the text after one expansion. The display form expands it again, giving Hi Ana,
  // and only then applies the bold rule.
  EXPECT_EQ(item.DisplayLabel(), "Hi <b>Ana</b>");
  EXPECT_EQ(item.Description(), "Ana Coin");
  EXPECT_EQ(item.DisplayDescription(), "<b>Ana</b> Coin");

  // With localization off, the label and the display texts keep their tokens as written.
  item.isLocalized = false;
  item.Update();
  EXPECT_EQ(item.Label(), "{greet}");
  EXPECT_EQ(item.DisplayLabel(), "{greet}");
  EXPECT_EQ(item.DisplayDescription(), "{v:name} {coin}");
}

}  // namespace
}  // namespace Tellwick::Kit::Core
