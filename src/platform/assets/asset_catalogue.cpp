#include "platform/assets/asset_catalogue.h"

#include <nlohmann/json.hpp>

#include "platform/reflection/json_describe.h"
#include "platform/reflection/json_nesting.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

std::string Short(const Json& value) { return DescribeJson(value); }

}  // namespace

bool AssetCatalogue::Parse(std::string_view jsonText, std::string_view file, AssetCatalogue& out,
                           std::vector<LoadError>& errors) {
  out = AssetCatalogue{};
  std::string fileName(file);
  auto error = [&](std::string path, std::string message,
                   LoadError::Severity severity = LoadError::Severity::Error) {
    errors.push_back({severity, fileName, std::move(path), std::move(message)});
  };
  if (std::optional<std::string> deep = FindNestingBeyond(jsonText)) {
    error(*deep, NestingBeyondMessage());
    return false;
  }
  Json document;
  try {
    document = Json::parse(jsonText.begin(), jsonText.end(), nullptr, true, true);
  } catch (const Json::exception& e) {  // a parse error, or a number beyond a double's range
    std::string text = e.what();
    if (auto close = text.find("] "); close != std::string::npos) text = text.substr(close + 2);
    error("", "invalid JSON: " + text);
    return false;
  }
  if (!document.is_object()) {
    error("", "expected a catalogue {\"aliases\": {...}, \"folders\": {...}}, found " + Short(document));
    return false;
  }
  for (const auto& [key, section] : document.items()) {
    if (key != "aliases" && key != "folders") {
      error(key, "unknown key '" + key + "' ignored", LoadError::Severity::Warning);
      continue;
    }
    if (!section.is_object()) {
      error(key, "expected an object {...}, found " + Short(section));
      continue;
    }
    for (const auto& [name, value] : section.items()) {
      std::string path = key + "." + name;
      if (key == "aliases") {
        if (value.is_string())
          out.aliases[name] = value.get<std::string>();
        else
          error(path, "expected an address, found " + Short(value));
        continue;
      }
      std::vector<std::string> entries;
      if (value.is_string()) {
        entries.push_back(value.get<std::string>());
      } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
          if (value[i].is_string())
            entries.push_back(value[i].get<std::string>());
          else
            error(path + "[" + std::to_string(i) + "]",
                  "expected a pattern or folder path, found " + Short(value[i]));
        }
      } else {
        error(path, "expected a pattern, a folder path or a list of them, found " + Short(value));
        continue;
      }
      out.folders[name] = std::move(entries);
    }
  }
  return true;
}

bool IsAddressPattern(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool MatchAddressPattern(std::string_view pattern, std::string_view path) {
  while (!pattern.empty()) {
    if (pattern.starts_with("**")) {
      pattern.remove_prefix(2);
      bool wholeSegments = !pattern.empty() && pattern.front() == '/';
      if (wholeSegments) pattern.remove_prefix(1);
      for (std::size_t i = 0; i <= path.size(); ++i)
        if ((!wholeSegments || i == 0 || path[i - 1] == '/') && MatchAddressPattern(pattern, path.substr(i)))
          return true;
      return false;
    }
    char c = pattern.front();
    if (c == '*') {
      pattern.remove_prefix(1);
      for (std::size_t i = 0; i <= path.size(); ++i) {
        if (MatchAddressPattern(pattern, path.substr(i))) return true;
        if (i < path.size() && path[i] == '/') break;
      }
      return false;
    }
    if (path.empty()) return false;
    if (c == '?' ? path.front() == '/' : c != path.front()) return false;
    pattern.remove_prefix(1);
    path.remove_prefix(1);
  }
  return path.empty();
}

}  // namespace Engine
