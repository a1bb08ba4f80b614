#pragma once
// Lets events authored on scene objects set and remove text variables of the active config, and an
// asset that points at such a component.

#include <string>

#include "kit/text/game_asset.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Core {

class ExposedVariables : public Engine::Behaviour {
  ENGINE_OBJECT(ExposedVariables, "Tellwick.Kit.Core.ExposedVariables", Engine::Behaviour)
 public:
  // Both do nothing while no config is active.
  void SetVariable(const std::string& key, const std::string& value);
  void RemoveVariable(const std::string& key);
};

class VariablesAsset : public GameAsset {
  ENGINE_OBJECT(VariablesAsset, "Tellwick.Kit.Core.VariablesAsset", GameAsset)
 public:
  Engine::Ref<ExposedVariables> gameObject;

  static void DeclareFields(Engine::Fields<VariablesAsset>& f) {
    f.Add("gameObject", &VariablesAsset::gameObject);
  }
};

}  // namespace Tellwick::Kit::Core
