/*
 * Registers the platform core types first, then AttributionHost, so one call covers both.
 */
#include "platform/services/services_registration.h"

#include "platform/core/core_registration.h"
#include "platform/core/type_info.h"
#include "platform/services/attribution.h"

namespace Engine {

void RegisterPlatformServicesTypes() {
  RegisterPlatformCoreTypes();
  TypeRegistry::Register<AttributionHost>();
}

}  // namespace Engine
