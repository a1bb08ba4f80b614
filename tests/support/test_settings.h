#pragma once
// Build settings for tests: a save key, IV and library identity of the test's choosing.

#include <string_view>

#include "platform/settings/build_settings.h"

namespace GalewayTesting {

inline constexpr std::string_view kTestKey = "2b7e151628aed2a6abf7158809cf4f3c";
inline constexpr std::string_view kTestIv = "000102030405060708090a0b0c0d0e0f";
inline constexpr std::string_view kTestLibrary = "Probe, Version=0.0.0.0";

// Throws std::invalid_argument, naming the problem, when the values are not valid settings.
Engine::BuildSettings TestSettings(std::string_view key = kTestKey, std::string_view iv = kTestIv,
                                   std::string_view library = kTestLibrary);

}  // namespace GalewayTesting
