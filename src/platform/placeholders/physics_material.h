#pragma once
// Surface properties of colliders, authored as data assets. The physics world does not read them.

#include "platform/assets/asset.h"
#include "platform/core/fields.h"

namespace Engine {

class PhysicsMaterial : public Asset {
  ENGINE_OBJECT(PhysicsMaterial, "Engine.PhysicsMaterial", Asset)
 public:
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;

  static void DeclareFields(Fields<PhysicsMaterial>& f) {
    f.Add("dynamicFriction", &PhysicsMaterial::dynamicFriction);
    f.Add("staticFriction", &PhysicsMaterial::staticFriction);
    f.Add("bounciness", &PhysicsMaterial::bounciness);
  }
};

}  // namespace Engine
