/*
 * Keeps one process-wide table of layer names, created with its default on first use. Lookup by
 * number is bounds-checked and lookup by name is a linear scan. Naming a layer searches first, so
 * a non-empty name cannot belong to two layers.
 */
#include "platform/reflection/layer_names.h"

#include <array>

namespace Engine {
namespace {

std::array<std::string, LayerNames::kCount>& Table() {
  static std::array<std::string, LayerNames::kCount> table = [] {
    std::array<std::string, LayerNames::kCount> t;
    t[0] = "Default";
    return t;
  }();
  return table;
}

}  // namespace

const std::string& LayerNames::NameOf(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? Table()[static_cast<std::size_t>(layer)] : none;
}

int LayerNames::Find(std::string_view name) {
  if (name.empty()) return -1;
  const auto& table = Table();
  for (int i = 0; i < kCount; ++i)
    if (table[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

bool LayerNames::Set(int layer, std::string_view name) {
  if (layer < 0 || layer >= kCount) return false;
  // Find gives -1 for an empty name, so several layers can be cleared. Setting a layer's current
  // name again also succeeds.
  int existing = Find(name);
  if (existing >= 0 && existing != layer) return false;
  Table()[static_cast<std::size_t>(layer)] = name;
  return true;
}

void LayerNames::Reset() {
  auto& table = Table();
  for (auto& name : table) name.clear();
  table[0] = "Default";
}

}  // namespace Engine
