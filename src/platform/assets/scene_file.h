#pragma once
// Scenes from scene files (format in platform/reflection/object_tree.h), through the current asset
// store: template instances and {"asset": ..} references are loaded from it.
//
// Every object and component is created inactive and every field assigned before any hook runs.
// With activation null the roots are then activated in file order (creation and enable hooks run
// inside the call). Otherwise the roots stay inactive and *activation receives them; call
// activation->Activate() when the scene may come alive.
//
// Problems are logged and appended to errors. The result is false only when the file could not be
// read or is not a scene file; nothing is created then. Otherwise whatever could be built stands
// (HasErrors(errors) tells whether something was left out or defaulted).

#include <string_view>
#include <vector>

#include "platform/reflection/load_error.h"
#include "platform/reflection/object_tree_builder.h"

namespace Engine {

class Scene;

bool BuildSceneFromFile(std::string_view address, Scene& scene, std::vector<LoadError>& errors,
                        BuiltObjects* activation = nullptr);
// The same from text already in memory; file names the text in errors.
bool BuildSceneFromText(std::string_view jsonText, std::string_view file, Scene& scene,
                        std::vector<LoadError>& errors, BuiltObjects* activation = nullptr);

}  // namespace Engine
