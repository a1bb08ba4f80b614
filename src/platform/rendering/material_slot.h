#pragma once
// On a part of a figure that a renderer dresses (see Renderer): which of the renderer's material
// slots colours this part. Without it a part takes the first slot.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace Engine {

class MaterialSlot : public Component {
  ENGINE_OBJECT(MaterialSlot, "Engine.MaterialSlot", Component)
 public:
  std::int32_t slot = 0;

  static void DeclareFields(Fields<MaterialSlot>& f) { f.Add("slot", &MaterialSlot::slot); }
};

}  // namespace Engine
