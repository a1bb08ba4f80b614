/*
 * Formats load errors as text and scans an error list from a given index, so a caller that noted
 * the list's size beforehand sees only the entries added since.
 */
#include "platform/reflection/load_error.h"

#include "platform/log/log.h"

namespace Engine {

std::string LoadError::ToString() const {
  std::string text;
  // File "a.json", no path and message "bad" give "a.json: bad".
  for (const std::string* part : {&file, &path}) {
    if (part->empty()) continue;
    text += *part;
    text += ": ";
  }
  text += message;
  return text;
}

void LogLoadErrors(const std::vector<LoadError>& errors, std::size_t from) {
  for (std::size_t i = from; i < errors.size(); ++i)
    Log::Write(errors[i].IsError() ? LogLevel::Error : LogLevel::Warning, errors[i].ToString());
}

bool HasErrors(const std::vector<LoadError>& errors, std::size_t from) {
  for (std::size_t i = from; i < errors.size(); ++i)
    if (errors[i].IsError()) return true;
  return false;
}

}  // namespace Engine
