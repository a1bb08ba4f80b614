/*
 * Checks that a text config stored as JSON files loads together with the assets it refers to, and
 * that variables set through ExposedVariables show up in the texts of the active config. The first
 * test writes the files into a temporary directory, loads config.json through an AssetStore and
 * formats a text that needs tables, rules and colours at once. Text lookups are static calls that
 * work on the active config, so each test activates one first and the fixture clears it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kit/text/exposed_variables.h"
#include "kit/text/game_config_asset.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "support/temp_dir.h"

namespace Tellwick::Kit::Core {
namespace {

class TextConfigFiles : public ::testing::Test {
 protected:
  // The config belongs to the store or to the test body, and both are gone by now, so the static
  // pointer must be reset.
  void TearDown() override { GameConfigAsset::instance(nullptr); }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the store reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(_tmp.Path(name)) << text; }

  GalewayTesting::TempDir _tmp{"text_config"};
  Engine::Runtime _runtime;
};

// Tables, rules, colours and the language as the content tool writes them.
TEST_F(TextConfigFiles, AConfigLoadsWithItsTablesRulesAndPalette) {
  Write("gold.json", R"({ "type": "Tellwick.Kit.Core.ColorAsset", "name": "Gold",
                          "fields": { "id": "gold", "color": [1, 0.84, 0, 1] } })");
  Write("palette.json", R"({ "type": "Tellwick.Kit.Core.ColorPaletteAsset", "name": "Palette",
                             "fields": { "colors": [ { "asset": "gold.json" } ] } })");
  Write("texts.json", R"({ "type": "Tellwick.Kit.Core.LocalizationAsset", "name": "Texts",
      "fields": { "items": [ { "key": "win", "English": "You win", "German": "Gewonnen" },
                             { "key": "coins", "English": "coins", "German": "Münzen" } ] } })");
  Write("rules.json", R"({ "type": "Tellwick.Kit.Core.TextAutoFormationSettings", "name": "Rules",
      "fields": { "settings": [ { "_text": "{coins}", "bold": true, "color": { "asset": "gold.json" } } ] } })");
  // The colour is reached in two ways, since the rules and the palette both name gold.json.
  Write("config.json", R"({ "type": "Tellwick.Kit.Core.GameConfigAsset", "name": "Text Config",
      "fields": { "language": 15, "localizationTableAssets": [ { "asset": "texts.json" } ],
                  "textAutoFormationSettings": { "asset": "rules.json" }, "colorPalette": { "asset": "palette.json" } } })");
  Engine::AssetStore store(_tmp.Root().string());
  // Created before Load, so that problems with any of the referenced files are caught as well.
  Engine::CaptureLogSink log;
  auto* config = store.Load<GameConfigAsset>("config.json");
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty()) << testing::PrintToString(log.Messages());
  EXPECT_TRUE(log.Messages(Engine::LogLevel::Warning).empty()) << testing::PrintToString(log.Messages());

  config->SetActive();
  // "{win}" becomes "Gewonnen". "{coins}" matches the rule, so its German text is wrapped in the
  // colour tag and then in the bold tag. The green value 0.84 gives 0.84 × 255 = 214.2, written as
  // D6.
  EXPECT_EQ(GameConfigAsset::GetTextFormatted("{win}: 5 {coins}"),
            "Gewonnen: 5 <b><color=#FFD600FF>Münzen</color></b>");
  EXPECT_EQ(GameConfigAsset::ReplaceColor("{c:gold}"), "<color=#FFD600FF>");
}

TEST_F(TextConfigFiles, ExposedVariablesReachTheActiveConfigOnly) {
  auto* exposed = Engine::SceneObject::Create("Variables")->AddComponent<ExposedVariables>();
  exposed->SetVariable("score", "1");  // no config yet: nothing to keep it
  GameConfigAsset config;
  config.SetActive();
  // The "1" set earlier is not handed over when a config becomes active, and a variable without a
  // value yields empty text instead of its mark.
  EXPECT_EQ(GameConfigAsset::GetText("[{v:score}]"), "[]");
  exposed->SetVariable("score", "2");
  EXPECT_EQ(GameConfigAsset::GetText("[{v:score}]"), "[2]");
  exposed->RemoveVariable("score");
  EXPECT_EQ(GameConfigAsset::GetText("[{v:score}]"), "[]");
}

}  // namespace
}  // namespace Tellwick::Kit::Core
