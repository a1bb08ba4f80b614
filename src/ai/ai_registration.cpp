/*
 * Adds the two AI components to the type registry, after the racer and rendering types that their
 * fields refer to.
 */
#include "ai/ai_registration.h"

#include "ai/ai_entity.h"
#include "ai/ai_manager.h"
#include "platform/core/type_info.h"
#include "platform/rendering/rendering_registration.h"
#include "racers/racers_registration.h"

namespace Mossbank::Galeway {

void RegisterAiTypes() {
  RegisterRacersTypes();
  ::Engine::RegisterPlatformRenderingTypes();
  Engine::TypeRegistry::Register<AiManager>();
  Engine::TypeRegistry::Register<AiEntity>();
}

}  // namespace Mossbank::Galeway
