#pragma once
// Draws an object's shape with one material per slot: its mesh (an imported mesh's submesh i in slot
// i); without one, the colliders on its object, or, where it has none, the figure its sibling
// objects' colliders make up (a racer's look over its body parts, each in the slot its MaterialSlot
// names).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh.h"

namespace Engine {

class Renderer : public Component {
  ENGINE_OBJECT(Renderer, "Engine.Renderer", Component)
 public:
  // One entry per material slot of the mesh, in slot order; an entry may be empty.
  std::vector<Ref<Material>> materials;
  Ref<Mesh> mesh;  // empty: the shapes of the colliders it dresses

  static void DeclareFields(Fields<Renderer>& f) {
    f.Add("materials", &Renderer::materials);
    f.Add("mesh", &Renderer::mesh);
  }

  // A copy: edit it, then hand it back with SetMaterials.
  std::vector<Ref<Material>> Materials() const { return materials; }
  void SetMaterials(const std::vector<Ref<Material>>& list) { materials = list; }
  // The material of a slot; null for an empty slot or one past the end.
  Material* GetMaterial(int slot) const {
    return slot >= 0 && slot < static_cast<int>(materials.size()) ? materials[slot].Get() : nullptr;
  }
};

}  // namespace Engine
