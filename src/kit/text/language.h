#pragma once
// The languages texts are kept in. Values follow the engine's list of system languages, so a stored
// value outside this set is possible; it reads the English text.

#include <cstdint>

#include "platform/core/fields.h"

namespace Tellwick::Kit::Core {

enum class Language : std::int32_t {
  English = 10,
  French = 14,
  German = 15,
  Japanese = 22,
  Korean = 23,
  Russian = 30,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
};

}  // namespace Tellwick::Kit::Core

ENGINE_ENUM(Tellwick::Kit::Core::Language, {"English", 10}, {"French", 14}, {"German", 15}, {"Japanese", 22},
            {"Korean", 23}, {"Russian", 30}, {"ChineseSimplified", 40}, {"ChineseTraditional", 41})
