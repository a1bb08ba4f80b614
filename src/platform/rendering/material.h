#pragma once
// A surface look, authored as a data asset. Nothing is drawn yet: a material is its colour.

#include "platform/assets/asset.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"

namespace Engine {

class Material : public Asset {
  ENGINE_OBJECT(Material, "Engine.Material", Asset)
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};

  static void DeclareFields(Fields<Material>& f) { f.Add("color", &Material::color); }
};

}  // namespace Engine
