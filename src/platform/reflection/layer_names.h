#pragma once
// Names of the 32 object layers, used where files name layers instead of numbering them.
// Layer 0 is "Default"; the game registers the names of the layers it uses.

#include <string>
#include <string_view>

namespace Engine {

class LayerNames {
 public:
  static constexpr int kCount = 32;

  // The name of a layer, or empty when it has none (or is out of range).
  static const std::string& NameOf(int layer);
  // The layer with this name, or -1.
  static int Find(std::string_view name);
  // Names a layer; false for a layer out of range or a name another layer already has.
  static bool Set(int layer, std::string_view name);
  // Back to the default table: only layer 0, "Default".
  static void Reset();
};

}  // namespace Engine
