/*
 * Reads the stored device id and, when the file does not hold a usable one, draws a new random id
 * and tries to store it before returning it.
 */
#include "platform/services/device_id.h"

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/file_storage.h"

namespace Engine {
namespace {

constexpr std::size_t kDigits = 32;

bool IsId(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() != kDigits) return false;
  for (std::uint8_t c : bytes)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string DeviceIdentifier(const std::string& directory) {
  const std::string path = directory + "/" + kDeviceIdFileName;
  std::vector<std::uint8_t> bytes;
  std::string error;
  // The file must hold exactly 32 digits: even a trailing newline makes it 33 bytes, fails IsId
  // and leads to a new id.
  if (FileStorage::ReadAll(path, 64, bytes, error) == FileStorage::ReadStatus::Ok && IsId(bytes))
    return std::string(bytes.begin(), bytes.end());

  std::random_device source;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(kDigits);
  while (id.size() < kDigits) {
    // Each 32-bit draw gives eight digits, lowest four bits first, so four draws fill the id.
    std::uint32_t bits = source();
    for (int i = 0; i < 8 && id.size() < kDigits; ++i, bits >>= 4) id += kHex[bits & 0xF];
  }
  std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(id.data()), id.size());
  if (!FileStorage::ReplaceAtomically(path, data, error))
    Log::Warning("The device identifier could not be stored in \"{0}\" ({1}); a new one is made next run.",
                 path, error);
  return id;
}

}  // namespace Engine
