#pragma once
// The device's unique identifier: a random id made once and kept in the data directory, so it stays
// the same from run to run.

#include <string>

namespace Engine {

inline constexpr const char* kDeviceIdFileName = "device_id";

// 32 lower-case hexadecimal digits. Read from the file in directory; made from the system's random
// source (never the game's stream) and stored there when the file is missing or damaged. When it
// cannot be stored the id still holds for this run, and a warning says so.
std::string DeviceIdentifier(const std::string& directory);

}  // namespace Engine
