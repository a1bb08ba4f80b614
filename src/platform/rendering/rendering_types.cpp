/*
 * Registers Material and Renderer through the registration macro, at file scope.
 */
#include "platform/rendering/material.h"
#include "platform/rendering/renderer.h"

ENGINE_REGISTER_TYPE(Engine::Material)
ENGINE_REGISTER_TYPE(Engine::Renderer)
