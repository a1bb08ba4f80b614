/*
 * Applies the registration macro to the base asset type and two concrete ones.
 */
#include "platform/assets/asset.h"
#include "platform/assets/scene_object_template.h"
#include "platform/assets/text_asset.h"

ENGINE_REGISTER_TYPE(Engine::Asset)
ENGINE_REGISTER_TYPE(Engine::TextAsset)
ENGINE_REGISTER_TYPE(Engine::SceneObjectTemplate)
