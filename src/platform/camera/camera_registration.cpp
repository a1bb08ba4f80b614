#include "platform/camera/camera_registration.h"

#include "platform/camera/camera.h"
#include "platform/core/core_registration.h"
#include "platform/core/type_info.h"

namespace Engine {

void RegisterPlatformCameraTypes() {
  RegisterPlatformCoreTypes();
  TypeRegistry::Register<Camera>();
}

}  // namespace Engine
