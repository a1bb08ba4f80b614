#pragma once
// The store's catalogue file: address aliases and named folders of addresses.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection/load_error.h"

namespace Engine {

struct AssetCatalogue {
  std::map<std::string, std::string, std::less<>> aliases;
  // Folder name -> patterns ("track/sections/*.json") or folder paths, as written.
  std::map<std::string, std::vector<std::string>, std::less<>> folders;

  // Reads { "aliases": { name: address }, "folders": { name: pattern | [patterns] } }. Bad entries
  // are reported and skipped; false when the text is not such an object.
  static bool Parse(std::string_view jsonText, std::string_view file, AssetCatalogue& out,
                    std::vector<LoadError>& errors);
};

// Glob match on '/'-separated paths: '*' and '?' stay inside one segment, "**" spans segments
// ("a/**/b" also matches "a/b").
bool MatchAddressPattern(std::string_view pattern, std::string_view path);
bool IsAddressPattern(std::string_view text);

}  // namespace Engine
