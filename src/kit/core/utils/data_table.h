#pragma once
// A table of named columns and rows of text cells, as read from delimiter-separated text.

#include <string>
#include <string_view>
#include <vector>

namespace Tellwick::Kit::Core {

struct DataTable {
  std::vector<std::string> columns;
  // Every row holds one cell per column.
  std::vector<std::vector<std::string>> rows;
  // For each row, the line of the source it starts on, counting from 1.
  std::vector<int> rowLines;
  // Lines whose row was damaged and left out, counting from 1.
  std::vector<int> skippedLines;

  // -1 when no column has this exact name.
  int ColumnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == name) return static_cast<int>(i);
    return -1;
  }
  void Clear() {
    columns.clear();
    rows.clear();
    rowLines.clear();
    skippedLines.clear();
  }
};

}  // namespace Tellwick::Kit::Core
