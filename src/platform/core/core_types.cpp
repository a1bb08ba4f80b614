/*
 * Applies the type registration macro to Transform, outside any namespace and with its qualified
 * name.
 */
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

ENGINE_REGISTER_TYPE(Engine::Transform)
