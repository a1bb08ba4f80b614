/*
 * Defines this kit's own two-value initialization choice and lists it for reflection.
 */
#pragma once

#include "platform/core/fields.h"

namespace Mossbank::Kit::Core {

enum class InitializationType : int { Once = 0, Always = 1 };

}  // namespace Mossbank::Kit::Core

ENGINE_ENUM(Mossbank::Kit::Core::InitializationType, {"Once", 0}, {"Always", 1})
