#pragma once
// Templates named by asset address, for the older kit's pools: resolved and loaded through the
// current asset store.

#include <string>
#include <string_view>

#include "platform/assets/scene_object_template.h"

namespace Tellwick::Kit::Core {

// The text two addresses are compared by: the path the address stands for once aliases are
// resolved, or the address as written when it does not resolve.
std::string AddressIdentifier(std::string_view address);
bool SameAddress(std::string_view a, std::string_view b);

// Loads the template and waits for it; the caller owns one count (give it back with
// ReleaseTemplate). Null, with the store's error logged, when it cannot be loaded.
Engine::SceneObjectTemplate* LoadTemplate(std::string_view address);
void ReleaseTemplate(Engine::SceneObjectTemplate* loaded);

}  // namespace Tellwick::Kit::Core
