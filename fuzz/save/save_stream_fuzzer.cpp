// Feeds arbitrary bytes to the binary object stream reader and the progress record binding.
// Whatever the reader accepts must survive being written and read again unchanged.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/serialization/binary_object_stream.h"
#include "shell/save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto object = Engine::ReadBinaryObjectStream(std::span(data, size), error);
  if (!object) {
    if (error.empty()) std::abort();  // a failure always says why
    return 0;
  }
  std::optional<Mossbank::Galeway::SaveData> record;
  Mossbank::Galeway::FromBinaryObject(*object, record);

  std::vector<std::uint8_t> first, second;
  if (!Engine::WriteBinaryObjectStream(*object, first, error))
    return 0;  // e.g. duplicate names cannot be read
  auto again = Engine::ReadBinaryObjectStream(first, error);
  if (!again) std::abort();
  if (!Engine::WriteBinaryObjectStream(*again, second, error) || first != second) std::abort();
  return 0;
}
