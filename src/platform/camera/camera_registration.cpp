/*
 * Adds the four camera types to the type registry, after running the core registration, so the
 * core types are in place before the types that build on them.
 */
#include "platform/camera/camera_registration.h"

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_impulse_source.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/core_registration.h"
#include "platform/core/type_info.h"

namespace Engine {

void RegisterPlatformCameraTypes() {
  RegisterPlatformCoreTypes();
  TypeRegistry::Register<Camera>();
  TypeRegistry::Register<VirtualCamera>();
  TypeRegistry::Register<CameraBrain>();
  TypeRegistry::Register<CameraImpulseSource>();
}

}  // namespace Engine
