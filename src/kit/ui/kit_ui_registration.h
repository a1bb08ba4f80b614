#pragma once

namespace Tellwick::Kit::Ui {

// Registers the kit's UI elements, extensions, features and effects, and the types of the modules
// they build on.
void RegisterKitUiTypes();

}  // namespace Tellwick::Kit::Ui
