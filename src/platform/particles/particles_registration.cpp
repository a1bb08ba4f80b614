/*
 * Registers ParticleSystem with the type registry, after first running the registration of the
 * core types it builds on.
 */
#include "platform/particles/particles_registration.h"

#include "platform/core/core_registration.h"
#include "platform/core/type_info.h"
#include "platform/particles/particle_system.h"

namespace Engine {

void RegisterPlatformParticlesTypes() {
  RegisterPlatformCoreTypes();
  TypeRegistry::Register<ParticleSystem>();
}

}  // namespace Engine
