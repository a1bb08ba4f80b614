// Reads tables made of arbitrary bytes. A built table has a full row for every line it kept, lines
// in rising order, and writes out to text that reads back as the same table.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kit/core/utils/utils.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Tellwick::Kit::Core::DataTable;
  using Tellwick::Kit::Core::Utils;
  static const bool quiet = (Engine::Log::SetMinimumLevel(Engine::LogLevel::Error), true);
  (void)quiet;
  if (size == 0) return 0;
  constexpr std::string_view kDelimiters[] = {";", ",", "\t", ",;", "|"};
  const std::string_view delimiter = kDelimiters[data[0] % std::size(kDelimiters)];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  DataTable table;
  if (!Utils::CsvToDataTable(text, delimiter, table)) {
    if (!table.columns.empty() || !table.rows.empty()) std::abort();
    return 0;
  }
  if (table.columns.empty() || table.rows.size() != table.rowLines.size()) std::abort();
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    if (table.rows[i].size() != table.columns.size()) std::abort();
    if (table.rowLines[i] < 2 || (i > 0 && table.rowLines[i] <= table.rowLines[i - 1])) std::abort();
  }

  DataTable back;
  if (!Utils::CsvToDataTable(Utils::ToCsv(table, delimiter), delimiter, back)) std::abort();
  if (back.columns != table.columns || back.rows != table.rows || !back.skippedLines.empty()) std::abort();
  return 0;
}
