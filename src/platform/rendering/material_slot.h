#pragma once
// On a part of a figure that a renderer dresses (see Renderer): which of the renderer's material
// slots colours this part. Without it a part takes the first slot. With a mesh, the part shows that
// mesh instead of its colliders' shapes, its submesh i in the renderer's slot `slots[i]` (`slot` past
// the end of the list), so one look dresses every part while each part moves on its own.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/rendering/mesh.h"

namespace Engine {

class MaterialSlot : public Component {
  ENGINE_OBJECT(MaterialSlot, "Engine.MaterialSlot", Component)
 public:
  std::int32_t slot = 0;
  Ref<Mesh> mesh;
  std::vector<std::int32_t> slots;

  static void DeclareFields(Fields<MaterialSlot>& f) {
    f.Add("slot", &MaterialSlot::slot);
    f.Add("mesh", &MaterialSlot::mesh);
    f.Add("slots", &MaterialSlot::slots);
  }

  // The renderer's slot that colours the mesh's submesh.
  std::int32_t SlotOf(std::size_t submesh) const { return submesh < slots.size() ? slots[submesh] : slot; }
};

}  // namespace Engine
