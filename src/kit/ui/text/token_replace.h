#pragma once

#include <string>
#include <string_view>

namespace Tellwick::Kit::Ui {

// Replaces every occurrence of token in text, in place; text keeps its capacity when it fits.
inline void ReplaceAll(std::string& text, std::string_view token, std::string_view value) {
  if (token.empty()) return;
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
    text.replace(at, token.size(), value);
}

}  // namespace Tellwick::Kit::Ui
