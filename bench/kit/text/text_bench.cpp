// Cost of the text work that runs when a label's text changes: token expansion and formatting of a
// standings-like line, and reading a localization file. Heap allocations per call are reported;
// none of this runs in a steady frame.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "counting_allocator.h"
#include "kit/core/utils/utils.h"
#include "kit/text/game_config_asset.h"
#include "platform/core/runtime.h"
#include "platform/log/log.h"

namespace {

using Tellwick::Kit::Core::GameConfigAsset;

// Fills a config from locals, makes it the active one and times the formatting of one fixed line.
// GetTextFormatted is static and takes only the text, so it relies on SetActive having run first.
void ExpandAndFormatLabel(benchmark::State& state) {
  using namespace Tellwick::Kit::Core;
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
  Engine::Runtime runtime;
  LocalizationAsset table;
  for (int i = 0; i < 200; ++i) {
    LocalizedText entry;
    entry.key = "key_" + std::to_string(i);
    entry.English = "Text number " + std::to_string(i);
    table.items.push_back(entry);
  }
  LocalizedText rank;
  rank.key = "rank";
  rank.English = "Rank";
  table.items.push_back(rank);
  ColorAsset gold;
  gold.color = Engine::Color(1.0f, 0.84f, 0.0f, 1.0f);
  TextAutoFormationSettings rules;
  TextAutoFormationSettingsItem first;
  first._text = "{rank}";
  first.bold = true;
  first.color = &gold;
  TextAutoFormationSettingsItem coin;
  coin._text = "coins";
  coin.replace = "{i:coin}";
  rules.settings = {first, coin};
  GameConfigAsset config;
  // The config keeps the addresses of table and rules, and a rule that of gold. All three are
  // declared before it and so are destroyed after it.
  config.localizationTableAssets = {&table};
  config.textAutoFormationSettings = &rules;
  config.SetActive();
  config.SetVariable("place", "3");
  config.SetVariable("count", "8");
  const std::string text = "{rank} {v:place} / {v:count} - 120 coins {i:crown}";

  // Read after the set-up, so building the table stays out of the count. The loop's total is
  // averaged over its iterations: 3000 allocations in 1000 calls report 3.
  const std::uint64_t before = HeapAllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(GameConfigAsset::GetTextFormatted(text));
  state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(HeapAllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
  // Clears the static instance before config, a local, goes out of scope.
  GameConfigAsset::instance(nullptr);
}
BENCHMARK(ExpandAndFormatLabel);

void ReadLocalizationFile(benchmark::State& state) {
  using Tellwick::Kit::Core::DataTable;
  using Tellwick::Kit::Core::Utils;
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
  // The header has nine columns, the key and eight languages, while the notes row has a single
  // field. Rows start with a newline, so the text ends without one.
  std::string text =
      "key;English;German;French;Russian;Japanese;ChineseSimplified;ChineseTraditional;Korean\nnotes";
  for (int i = 0; i < state.range(0); ++i) {
    text += "\nkey_" + std::to_string(i);
    // The delimiter inside the quotes makes the reader keep track of them: split at every
    // semicolon, a row would give 17 fields instead of 9.
    for (int language = 0; language < 8; ++language) text += ";\"A text; with a delimiter\" and more words";
  }
  DataTable table;
  for (auto _ : state) {
    Utils::CsvToDataTable(text, ";", table);
    benchmark::DoNotOptimize(table.rows.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadLocalizationFile)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
