#pragma once
// A surface look, authored as a data asset: a base colour, optionally multiplied by the mesh's vertex
// colours and by a texture sampled at the mesh's texture coordinates, lit by the scene's sun and
// ambient unless unlit, opaque or blended by its alpha.

#include "platform/assets/asset.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/rendering/texture.h"

namespace Engine {

class Material : public Asset {
  ENGINE_OBJECT(Material, "Engine.Material", Asset)
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool unlit = false;
  bool useVertexColors = false;
  Ref<Texture> texture;  // empty: the base colour alone
  // Blended over what lies behind by the colour's alpha.
  bool transparent = false;

  static void DeclareFields(Fields<Material>& f) {
    f.Add("color", &Material::color);
    f.Add("unlit", &Material::unlit);
    f.Add("useVertexColors", &Material::useVertexColors);
    f.Add("texture", &Material::texture);
    f.Add("transparent", &Material::transparent);
  }
};

}  // namespace Engine
