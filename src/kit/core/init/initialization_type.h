/*
 * Defines a two-value initialization choice and lists its names and numbers for reflection.
 */
#pragma once

#include "platform/core/fields.h"

namespace Tellwick::Kit::Core {

enum class InitializationType : int { Once = 0, Always = 1 };

}  // namespace Tellwick::Kit::Core

ENGINE_ENUM(Tellwick::Kit::Core::InitializationType, {"Once", 0}, {"Always", 1})
