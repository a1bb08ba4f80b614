#pragma once
// A problem found while loading authored data: which file, where in it, and what was expected.

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

struct LoadError {
  enum class Severity : unsigned char { Warning, Error };

  Severity severity = Severity::Error;
  std::string file;     // address or path of the file; empty for text without a file
  std::string path;     // JSON path of the bad value, e.g. "objects[2].components[0].fields.speed"
  std::string message;  // what was expected and what was found

  bool IsError() const { return severity == Severity::Error; }
  // "file: path: message", leaving out the parts that are empty.
  std::string ToString() const;
};

// Logs errors[from..] as warnings or errors, one line each.
void LogLoadErrors(const std::vector<LoadError>& errors, std::size_t from = 0);
bool HasErrors(const std::vector<LoadError>& errors, std::size_t from = 0);

}  // namespace Engine
