/*
 * Registers Transform with the type registry at the moment the function is called, not before.
 */
#include "platform/core/core_registration.h"

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_info.h"

namespace Engine {

void RegisterPlatformCoreTypes() { TypeRegistry::Register<Transform>(); }

}  // namespace Engine
