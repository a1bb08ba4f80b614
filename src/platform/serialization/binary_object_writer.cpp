/*
 * Encodes one BinaryObject as a byte stream: header, library record, class record, values and end
 * record. Validate runs before the first byte is written, so a refused object leaves the output
 * empty and the encoding steps need no failure path. Writer then appends to the caller's vector,
 * and WriteBinaryObjectStream sets the record order. Names, types and values are written in
 * separate passes over the same member list, whose order is what links them.
 */
#include <bit>
#include <limits>
#include <set>
#include <string_view>

#include "platform/serialization/binary_object_stream.h"
#include "platform/serialization/binary_stream_format.h"

namespace Engine {
namespace {

using namespace BinaryStreamFormat;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstStringId = 3;
// Lengths and counts are signed 32-bit in the format, so this is the largest one it can express.
constexpr std::size_t kMaxLength = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : _out(out) {}

  void Byte(std::uint8_t value) { _out.push_back(value); }
  void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }

  template <class T>
  void Little(T value) {
    using Bits = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    Bits bits = std::bit_cast<Bits>(value);
    // Shifting takes the lowest byte first on any host: the 32-bit value 300 becomes 2C 01 00 00.
    for (std::size_t i = 0; i < sizeof(T); ++i) Byte(static_cast<std::uint8_t>(bits >> (8 * i)));
  }

  // Length in 7-bit groups, low group first, high bit set while more follow; then the bytes.
  void Text(std::string_view text) {
    // The cast loses nothing, as Validate has refused longer text.
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
      // 300 gives AC, its low seven bits with the high bit set, then 02 from 300 >> 7. Text below
      // 128 bytes needs a single length byte.
      Byte(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    _out.insert(_out.end(), text.begin(), text.end());
  }

 private:
  std::vector<std::uint8_t>& _out;
};

bool Validate(const BinaryObject& object, std::string& error) {
  if (object.className.size() > kMaxLength || object.libraryName.size() > kMaxLength) {
    error = "The class or library name is too long.";
    return false;
  }
  // Leaves room for an id per member: with the largest count allowed, the last string gets 2^31 -
  // 2 and nextId ends at 2^31 - 1 without overflowing.
  if (object.members.size() > kMaxLength - kFirstStringId) {
    error = "The object has too many members.";
    return false;
  }
  std::set<std::string_view> names;
  for (const auto& member : object.members) {
    if (member.name.size() > kMaxLength) {
      error = "A member name is too long.";
      return false;
    }
    if (!names.insert(member.name).second) {
      error = "The member name '" + member.name + "' appears twice.";
      return false;
    }
    const auto* text = std::get_if<NullableString>(&member.value);
    // The first test is for a text member, the second for a value in it; a null string has no
    // length to check.
    if (text && *text && (*text)->size() > kMaxLength) {
      error = "The text of member '" + member.name + "' is too long.";
      return false;
    }
  }
  return true;
}

}  // namespace

bool WriteBinaryObjectStream(const BinaryObject& object, std::vector<std::uint8_t>& out, std::string& error) {
  out.clear();
  if (!Validate(object, error)) return false;
  Writer w(out);

  w.Record(RecordType::SerializedStreamHeader);
  w.Little(kRootId);
  w.Little(kHeaderId);
  w.Little(kMajorVersion);
  w.Little(kMinorVersion);

  w.Record(RecordType::BinaryLibrary);
  w.Little(kLibraryId);
  w.Text(object.libraryName);

  w.Record(RecordType::ClassWithMembersAndTypes);
  w.Little(kRootId);
  w.Text(object.className);
  w.Little(static_cast<std::int32_t>(object.members.size()));
  for (const auto& member : object.members) w.Text(member.name);
  // Each member gets a type byte here, but only the primitive ones get a code in the next loop,
  // because the string type needs no further detail.
  for (const auto& member : object.members) {
    bool text = member.value.index() == kTextAlternative;
    w.Byte(static_cast<std::uint8_t>(text ? BinaryType::String : BinaryType::Primitive));
  }
  for (const auto& member : object.members) {
    if (member.value.index() != kTextAlternative)
      w.Byte(static_cast<std::uint8_t>(kPrimitiveOfAlternative[member.value.index()]));
  }
  // Repeats the id of the library record above, which is how the class is tied to its library.
  w.Little(kLibraryId);

  // Only strings with text use up an id, so for "a", null, "b" the ids are 3 and 4.
  std::int32_t nextId = kFirstStringId;
  for (const auto& member : object.members) {
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, NullableString>) {
            if (!value) {
              w.Record(RecordType::ObjectNull);
            } else {
              w.Record(RecordType::BinaryObjectString);
              w.Little(nextId++);
              w.Text(*value);
            }
          } else if constexpr (std::is_same_v<T, bool>) {
            // Written as exactly 1 or 0, independent of how the platform stores a bool.
            w.Byte(value ? 1 : 0);
          } else {
            // The width follows from the alternative's own type, so it agrees with the primitive
            // code chosen by the variant index.
            w.Little(value);
          }
        },
        member.value);
  }

  w.Record(RecordType::MessageEnd);
  return true;
}

}  // namespace Engine
