/*
 * Parses delimited text into a DataTable and writes a table back out as text. CsvToDataTable pulls
 * records from a CsvRecordReader, takes the first as the column names and fits later ones to that
 * width. The reader keeps its position, line number and end flag between calls, so records come
 * strictly in order. A damaged header ends the import, while a damaged row is logged, noted in
 * skippedLines and passed over. ToCsv doubles quotes inside quoted cells, which the reader undoes.
 */
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/utils/utils.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {
namespace {

constexpr std::string_view kDefaultLineSeparators[] = {"\n", "\r"};

// After anything but Ok the cells are incomplete, so CsvToDataTable does not store them.
enum class CsvRecordStatus { Ok, UnclosedQuote, TextAfterQuote };

// Reads one record after another; a damaged record is passed over so the next one can still be read.
class CsvRecordReader {
 public:
  // Keeps views only, so the source, delimiter and separators must outlive the reader. A delimiter
  // containing a quote turns quoting off, because the character cannot both split cells and wrap
  // them.
  CsvRecordReader(std::string_view source, std::string_view delimiter,
                  std::span<const std::string_view> separators)
      : _source(source),
        _delimiter(delimiter),
        _separators(separators),
        _quoting(delimiter.find('"') == std::string_view::npos) {}

  // Turns true when a read reaches the end of the source, not at a final separator: "a\n" still
  // yields a second record with one empty cell.
  bool Done() const { return _done; }

  // line: where the record starts; badCell: 1-based cell a damaged record fails in.
  CsvRecordStatus Read(std::vector<std::string>& cells, int& line, int& badCell) {
    cells.clear();
    line = _line;
    // Works on a copy; _pos stays at the record's start so that an unclosed quote can return to
    // it.
    std::size_t p = _pos;
    int linesInside = 0;
    const std::size_t n = _source.size();
    for (;;) {
      // The cell is added before anything is read, so with ';' the record "a;" gives "a" and an
      // empty cell.
      std::string& cell = cells.emplace_back();
      // A quote opens a quoted cell only as its first character; in a"b it is plain text.
      if (_quoting && p < n && _source[p] == '"') {
        bool closed = false;
        ++p;
        while (p < n) {
          if (_source[p] == '"') {
            ++p;
            // Two quotes stand for one: "a""b" reads as a"b.
            if (p < n && _source[p] == '"') {
              cell += '"';
              ++p;
              continue;
            }
            closed = true;
            break;
          }
          if (std::size_t length = SeparatorAt(p)) {
            cell.append(_source.substr(p, length));
            p += length;
            ++linesInside;
            continue;
          }
          cell += _source[p++];
        }
        if (!closed) {
          // Read the lines the quote swallowed as records of their own.
          badCell = static_cast<int>(cells.size());
          SkipLineFrom(_pos, line);
          return CsvRecordStatus::UnclosedQuote;
        }
        if (p < n && !IsDelimiter(_source[p]) && !SeparatorAt(p)) {
          badCell = static_cast<int>(cells.size());
          // p already lies past the lines inside the quotes, so those are added to the line number
          // and not read again.
          SkipLineFrom(p, line + linesInside);
          return CsvRecordStatus::TextAfterQuote;
        }
      } else {
        while (p < n && !IsDelimiter(_source[p]) && !SeparatorAt(p)) cell += _source[p++];
      }
      if (p >= n) {
        _done = true;
        return CsvRecordStatus::Ok;
      }
      if (IsDelimiter(_source[p])) {
        ++p;
        continue;
      }
      // Neither the end nor a delimiter is at p here, so a separator must be, and its length is
      // above zero.
      _pos = p + SeparatorAt(p);
      _line = line + linesInside + 1;
      return CsvRecordStatus::Ok;
    }
  }

 private:
  // Each character of the delimiter splits on its own: ",;" splits at either one, not at the pair.
  bool IsDelimiter(char c) const { return _delimiter.find(c) != std::string_view::npos; }

  // Gives the length of the first listed separator found at p, or 0. A separator that begins with
  // another must be listed before it. Empty ones are passed over, as they would match anywhere and
  // hide those after them.
  std::size_t SeparatorAt(std::size_t p) const {
    for (std::string_view separator : _separators)
      if (!separator.empty() && _source.substr(p, separator.size()) == separator) return separator.size();
    return 0;
  }

  void SkipLineFrom(std::size_t p, int lineOfP) {
    while (p < _source.size() && !SeparatorAt(p)) ++p;
    if (p >= _source.size()) {
      _done = true;
      return;
    }
    _pos = p + SeparatorAt(p);
    _line = lineOfP + 1;
  }

  std::string_view _source;
  std::string_view _delimiter;
  std::span<const std::string_view> _separators;
  bool _quoting;
  std::size_t _pos = 0;
  int _line = 1;
  bool _done = false;
};

void ReportDamagedRecord(CsvRecordStatus status, int line, int cell) {
  if (status == CsvRecordStatus::UnclosedQuote)
    Engine::Log::Error("Csv line {0}: the quote that opens cell {1} is never closed; the line is skipped",
                       line, cell);
  else
    Engine::Log::Error("Csv line {0}: cell {1} has text after its closing quote; the line is skipped", line,
                       cell);
}

// Cells holding a quote, a line break or any delimiter character are wrapped. With quoting off the
// cell goes out as it is, since added quotes would themselves be delimiters.
void AppendCell(std::string& out, const std::string& cell, std::string_view delimiter, bool quoting) {
  bool needsQuotes =
      cell.find_first_of("\"\r\n") != std::string::npos || cell.find_first_of(delimiter) != std::string::npos;
  if (!needsQuotes || !quoting) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

bool Utils::CsvToDataTable(std::string_view source, std::string_view delimiter, DataTable& table,
                           int maxColumns, std::span<const std::string_view> lineSeparators) {
  Engine::Log::Info("Creating table from csv.");
  table.Clear();
  if (lineSeparators.empty()) lineSeparators = kDefaultLineSeparators;
  CsvRecordReader reader(source, delimiter, lineSeparators);
  std::vector<std::string> cells;
  int line = 0;
  int badCell = 0;

  CsvRecordStatus status = reader.Read(cells, line, badCell);
  if (status != CsvRecordStatus::Ok) {
    ReportDamagedRecord(status, line, badCell);
    Engine::Log::Error("Csv line {0} names the columns; without it no table is built", line);
    return false;
  }
  // Names are compared exactly, so "Id" and "id" may stand together, but two empty names count as
  // a duplicate.
  for (std::size_t i = 0; i < cells.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (cells[i] == cells[j]) {
        Engine::Log::Error("Csv line {0}: the column name '{1}' appears twice; no table is built", line,
                           cells[i]);
        return false;
      }
  table.columns = cells;
  Engine::Log::Info("Added {0} columns.", table.columns.size());

  while (!reader.Done()) {
    status = reader.Read(cells, line, badCell);
    if (status != CsvRecordStatus::Ok) {
      ReportDamagedRecord(status, line, badCell);
      table.skippedLines.push_back(line);
      continue;
    }
    // Cutting comes before the width check: with three columns and maxColumns 3, a row of five
    // cells is shortened and kept. Zero or less means no limit, and the header is never cut.
    if (maxColumns > 0 && cells.size() > static_cast<std::size_t>(maxColumns)) cells.resize(maxColumns);
    if (cells.size() > table.columns.size()) {
      Engine::Log::Error("Csv line {0} has {1} cells but the header names {2} columns; the line is skipped",
                         line, cells.size(), table.columns.size());
      table.skippedLines.push_back(line);
      continue;
    }
    // An empty line reads as one empty cell; it gets no warning but still becomes a row of empty
    // cells.
    bool blank = cells.size() == 1 && cells[0].empty();
    if (cells.size() < table.columns.size() && !blank)
      Engine::Log::Warning("Csv line {0} has {1} cells of {2}; the missing ones are empty", line,
                           cells.size(), table.columns.size());
    cells.resize(table.columns.size());
    table.rows.push_back(cells);
    // Must grow together with rows, as rowLines[i] is the source line of rows[i].
    table.rowLines.push_back(line);
  }
  return true;
}

std::string Utils::ToCsv(const DataTable& table, std::string_view delimiter) {
  if (delimiter.empty()) delimiter = ";";
  // Only the first character is written between cells, but AppendCell gets them all, so the text
  // can be read back with the same delimiter.
  const char separator = delimiter[0];
  const bool quoting = delimiter.find('"') == std::string_view::npos;
  std::string out;
  auto appendRow = [&](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) out += separator;
      AppendCell(out, cells[i], delimiter, quoting);
    }
  };
  appendRow(table.columns);
  for (const auto& row : table.rows) {
    // The break goes before each row, not after it, because the reader would take a final one as
    // another row.
    out += '\n';
    appendRow(row);
  }
  return out;
}

}  // namespace Tellwick::Kit::Core
