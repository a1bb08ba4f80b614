/*
 * Invokes the engine's registration macro once for each AI component.
 */
#include "ai/ai_entity.h"
#include "ai/ai_manager.h"

ENGINE_REGISTER_TYPE(Mossbank::Galeway::AiManager)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::AiEntity)
