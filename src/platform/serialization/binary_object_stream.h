#pragma once
// The binary object stream of the .NET remoting format ([MS-NRBF]) for one object: a header, one
// library record, one class-with-members-and-types record, the member values (strings as string
// objects or null records) and the message end.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/serialization/binary_object.h"

namespace Engine {

// Replaces out with the stream of object: root object id 1, library id 2, string objects numbered
// from 3 in member order. False with a reason in error when the object cannot be written (duplicate
// member names, text or member counts beyond the format's 2^31 - 1 limit); out is then empty.
bool WriteBinaryObjectStream(const BinaryObject& object, std::vector<std::uint8_t>& out, std::string& error);

// Reads a stream holding one object of primitive and string members. Any object ids, library names
// and member order are accepted; so are zero bytes after the message end and back references to
// strings read earlier. Every length and count is checked against the bytes left before anything is
// allocated. Anything else (other record types, nested objects, unsupported member types, a root
// that is not the class record, damage) yields no object with a reason in error.
std::optional<BinaryObject> ReadBinaryObjectStream(std::span<const std::uint8_t> data, std::string& error);

}  // namespace Engine
