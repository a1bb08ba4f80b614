#pragma once
// A short rendering of a parsed JSON value for messages, built from a bounded prefix of the value
// without recursion: a huge or deeply nested value costs no more than a small one.

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

// Compact JSON of value, cut to at most max characters ("..." ends a cut one). Json is the parser's
// value type; only its generic interface is used.
template <class Json>
std::string DescribeJson(const Json& value, std::size_t max = 48) {
  using Iterator = typename Json::const_iterator;
  struct Open {
    Iterator next, end;
    bool object;
    bool first;
  };
  std::string out;
  auto quoted = [&](const std::string& text) {
    out += Json(text.substr(0, max)).dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  std::vector<Open> open;
  const Json* current = &value;
  while (out.size() <= max) {
    if (current) {
      if (current->is_array() || current->is_object()) {
        out += current->is_object() ? '{' : '[';
        open.push_back({current->cbegin(), current->cend(), current->is_object(), true});
      } else if (current->is_string()) {
        quoted(current->template get_ref<const std::string&>());
      } else {
        out += current->dump(-1, ' ', false, Json::error_handler_t::replace);
      }
      current = nullptr;
      continue;
    }
    if (open.empty()) break;
    Open& top = open.back();
    if (top.next == top.end) {
      out += top.object ? '}' : ']';
      open.pop_back();
      continue;
    }
    if (!top.first) out += ',';
    top.first = false;
    if (top.object) {
      quoted(top.next.key());
      out += ':';
    }
    current = &*top.next;
    ++top.next;
  }
  if (out.size() > max) out = out.substr(0, max - 3) + "...";
  return out;
}

}  // namespace Engine
