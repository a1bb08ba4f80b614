/*
 * Decodes one class instance from a byte stream into a BinaryObject in a single forward pass.
 * Header, Libraries, ClassRecord, Values and End run in stream order, and each leaves _pos at the
 * first byte the next one needs. ClassRecord sizes the member list and fills a parallel layout;
 * Values decodes each value by the layout entry at the same index. The root id, the declared
 * libraries and the strings read so far are kept to check later records against. The first failure
 * stores its message and ends the pass, so a partly filled object is not returned.
 */
#include <algorithm>
#include <bit>
#include <map>
#include <string_view>

#include "platform/serialization/binary_object_stream.h"
#include "platform/serialization/binary_stream_format.h"

namespace Engine {
namespace {

using namespace BinaryStreamFormat;

// One class needs one library; a few more are tolerated, many are damage.
constexpr std::size_t kMaxLibraries = 16;
// Smallest encoding of one member: a one-byte name length, its type byte and a one-byte value.
constexpr std::size_t kMinBytesPerMember = 3;

struct Library {
  std::int32_t id;
  std::string name;
};

// How to decode the value of the member at the same index. primitive carries meaning only when
// binaryType is Primitive; for strings it stays zero.
struct MemberLayout {
  BinaryType binaryType;
  PrimitiveType primitive;
};

class Reader {
 public:
  // Both arguments are held by reference or view, so the bytes and the error text must outlive the
  // reader.
  Reader(std::span<const std::uint8_t> data, std::string& error) : _data(data), _error(error) {}

  std::optional<BinaryObject> Read();

 private:
  // Returns false so that a check can record its reason and leave in one statement.
  bool Fail(std::string message) {
    _error = std::move(message);
    return false;
  }
  // Cannot wrap below zero, because _pos moves only after a check that the bytes are there.
  std::size_t Left() const { return _data.size() - _pos; }

  bool Byte(std::uint8_t& out, const char* what) {
    if (Left() < 1) return Fail(std::string("The stream ends inside ") + what + ".");
    out = _data[_pos++];
    return true;
  }

  template <class T>
  bool Little(T& out, const char* what) {
    if (Left() < sizeof(T)) return Fail(std::string("The stream ends inside ") + what + ".");
    using Bits = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    Bits bits = 0;
    // The lowest byte comes first whatever the host's byte order: the bytes 2C 01 read as a 16-bit
    // value give 0x2C + (0x01 << 8) = 300.
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<Bits>(Bits(_data[_pos + i]) << (8 * i));
    _pos += sizeof(T);
    // Signed and floating types are filled from the raw bits, so negative numbers and NaN patterns
    // are not converted on the way.
    out = std::bit_cast<T>(bits);
    return true;
  }

  // A length in 7-bit groups (at most five bytes, at most 2^31 - 1), then that many bytes of text.
  bool Text(std::string& out, const char* what) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      std::uint8_t part = 0;
      if (!Byte(part, what)) return false;
      // The fifth group supplies bits 28 to 30, hence at most 0x07. A set continuation bit also
      // exceeds 0x07, so this check is what ends the loop after five bytes.
      if (i == 4 && part > 0x07) return Fail(std::string("The length of ") + what + " is out of range.");
      // For the bytes AC 02 the first group gives 0x2C = 44 and the second 2 << 7 = 256, a length
      // of 300.
      length |= static_cast<std::uint32_t>(part & 0x7F) << (7 * i);
      if ((part & 0x80) == 0) break;
    }
    // Must come before the assign, which would otherwise read past the data and allocate whatever
    // the length claims.
    if (length > Left())
      return Fail(std::string("The length of ") + what + " is larger than the data that follows.");
    out.assign(reinterpret_cast<const char*>(_data.data() + _pos), length);
    _pos += length;
    return true;
  }

  // Back references copy text; the copies together may not exceed the stream's own size, so a small
  // stream can never expand into a large object.
  bool Spend(std::size_t textBytes) {
    // In a 200-byte stream with an 80-byte string, two references to it leave 40 of the budget and
    // a third fails.
    if (textBytes > _textBudget) return Fail("The stream refers to more text than it holds.");
    _textBudget -= textBytes;
    return true;
  }

  bool Header();
  bool Libraries(std::uint8_t& nextRecord);
  bool ClassRecord(BinaryObject& object, std::vector<MemberLayout>& layout);
  bool Values(BinaryObject& object, const std::vector<MemberLayout>& layout);
  bool PrimitiveValue(PrimitiveType type, BinaryValue& value);
  bool StringValue(BinaryObject& object, std::size_t index);
  bool End();

  std::span<const std::uint8_t> _data;
  std::string& _error;
  std::size_t _pos = 0;
  // Initialized from _data, so it has to stay declared after it.
  std::size_t _textBudget = _data.size();
  std::int32_t _rootId = 0;
  std::int32_t _classId = 0;
  std::vector<Library> _libraries;
  std::map<std::int32_t, std::size_t> _stringMembers;  // object id -> member index
};

bool Reader::Header() {
  std::uint8_t type = 0;
  if (!Byte(type, "the header")) return false;
  if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
    return Fail("The stream does not start with a header record.");
  std::int32_t headerId = 0, major = 0, minor = 0;
  // The header id is read only to move past it; the root id is kept for ClassRecord to compare.
  if (!Little(_rootId, "the header") || !Little(headerId, "the header") || !Little(major, "the header") ||
      !Little(minor, "the header"))
    return false;
  if (major != kMajorVersion || minor != kMinorVersion) return Fail("The stream version is not 1.0.");
  return true;
}

bool Reader::Libraries(std::uint8_t& nextRecord) {
  for (;;) {
    // The type byte that ends the loop is already consumed, so it is handed back through
    // nextRecord for Read to judge.
    if (!Byte(nextRecord, "a record type")) return false;
    if (nextRecord != static_cast<std::uint8_t>(RecordType::BinaryLibrary)) return true;
    if (_libraries.size() == kMaxLibraries) return Fail("The stream holds too many library records.");
    Library library{};
    if (!Little(library.id, "a library record") || !Text(library.name, "a library name")) return false;
    // Ids must be unique because ClassRecord looks its library up by id.
    for (const auto& other : _libraries)
      if (other.id == library.id) return Fail("Two library records share an id.");
    _libraries.push_back(std::move(library));
  }
}

bool Reader::ClassRecord(BinaryObject& object, std::vector<MemberLayout>& layout) {
  std::int32_t memberCount = 0;
  if (!Little(_classId, "the class record") || !Text(object.className, "the class name") ||
      !Little(memberCount, "the class record"))
    return false;
  if (_classId != _rootId) return Fail("The class record is not the root object.");
  if (memberCount < 0) return Fail("The member count is negative.");
  // Bounds the resize below by the data at hand: with 30 bytes left, at most 10 members pass.
  // Dividing the bytes left avoids a multiplication that could overflow.
  if (static_cast<std::size_t>(memberCount) > Left() / kMinBytesPerMember)
    return Fail("The member count is larger than the data can hold.");

  auto count = static_cast<std::size_t>(memberCount);
  object.members.resize(count);
  for (auto& member : object.members)
    if (!Text(member.name, "a member name")) return false;

  // Sorting views brings equal names next to each other while the members keep their stream order.
  // The views stay valid because the member list is not resized again.
  std::vector<std::string_view> names;
  names.reserve(count);
  for (const auto& member : object.members) names.push_back(member.name);
  std::sort(names.begin(), names.end());
  if (std::adjacent_find(names.begin(), names.end()) != names.end()) return Fail("Two members share a name.");

  layout.resize(count);
  // The types come in two runs: one binary type for each member, then one primitive code for each
  // primitive member only. For an Int32, a string and a Boolean the bytes are 0 1 0, then 8 1.
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t type = 0;
    if (!Byte(type, "the member types")) return false;
    if (type != static_cast<std::uint8_t>(BinaryType::Primitive) &&
        type != static_cast<std::uint8_t>(BinaryType::String))
      return Fail("Member '" + object.members[i].name + "' is not a primitive or a string.");
    layout[i].binaryType = static_cast<BinaryType>(type);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (layout[i].binaryType != BinaryType::Primitive) continue;
    std::uint8_t primitive = 0;
    if (!Byte(primitive, "the member types")) return false;
    // The code is looked up among the supported ones before it is used, so PrimitiveValue meets
    // only types it has a case for.
    if (std::find(std::begin(kPrimitiveOfAlternative), std::end(kPrimitiveOfAlternative),
                  static_cast<PrimitiveType>(primitive)) == std::end(kPrimitiveOfAlternative))
      return Fail("Member '" + object.members[i].name + "' has an unsupported primitive type.");
    layout[i].primitive = static_cast<PrimitiveType>(primitive);
  }

  std::int32_t libraryId = 0;
  if (!Little(libraryId, "the class record")) return false;
  // The library id follows the member types, so the name can be resolved only here.
  auto library =
      std::find_if(_libraries.begin(), _libraries.end(), [&](const Library& l) { return l.id == libraryId; });
  if (library == _libraries.end()) return Fail("The class refers to a library that was not declared.");
  object.libraryName = library->name;
  return true;
}

bool Reader::PrimitiveValue(PrimitiveType type, BinaryValue& value) {
  // The type of the argument sets both the number of bytes read and the alternative that value
  // then holds, which is the type TryGet must be asked for.
  auto read = [&](auto v) {
    if (!Little(v, "a member value")) return false;
    value = v;
    return true;
  };
  switch (type) {
    case PrimitiveType::Boolean: {
      // Read as a byte and compared, since a bool cannot take on bit patterns other than 0 and 1;
      // any nonzero byte counts as true.
      std::uint8_t byte = 0;
      if (!Byte(byte, "a member value")) return false;
      value = byte != 0;
      return true;
    }
    case PrimitiveType::Byte:
      return read(std::uint8_t{});
    case PrimitiveType::SByte:
      return read(std::int8_t{});
    case PrimitiveType::Int16:
      return read(std::int16_t{});
    case PrimitiveType::UInt16:
      return read(std::uint16_t{});
    case PrimitiveType::Int32:
      return read(std::int32_t{});
    case PrimitiveType::UInt32:
      return read(std::uint32_t{});
    case PrimitiveType::Int64:
      return read(std::int64_t{});
    case PrimitiveType::UInt64:
      return read(std::uint64_t{});
    case PrimitiveType::Single:
      return read(float{});
    case PrimitiveType::Double:
      return read(double{});
  }
  return Fail("Unsupported primitive type.");
}

bool Reader::StringValue(BinaryObject& object, std::size_t index) {
  BinaryMember& member = object.members[index];
  std::uint8_t type = 0;
  if (!Byte(type, "a member value")) return false;
  switch (static_cast<RecordType>(type)) {
    case RecordType::ObjectNull:
      // A null still selects the text alternative, so the member reads as a string without a value
      // and not as the default false.
      member.value = NullableString();
      return true;
    case RecordType::BinaryObjectString: {
      std::int32_t id = 0;
      std::string text;
      if (!Little(id, "a string record") || !Text(text, "a string value")) return false;
      // The class instance and the strings share one id space, so a string may not reuse the class
      // id either.
      if (id == _classId || _stringMembers.count(id)) return Fail("Two objects share an id.");
      // Only strings with text are entered, which is why the reference case can use the target's
      // text without a null check.
      _stringMembers.emplace(id, index);
      member.value = NullableString(std::move(text));
      return true;
    }
    case RecordType::MemberReference: {
      std::int32_t id = 0;
      if (!Little(id, "a member reference")) return false;
      // Finds strings already read, so a reference to itself or to a later member fails.
      auto target = _stringMembers.find(id);
      if (target == _stringMembers.end())
        return Fail("Member '" + member.name + "' refers to an object that is not an earlier string.");
      const auto& text = std::get<NullableString>(object.members[target->second].value);
      // Charged before the copy is made, so an excessive reference allocates nothing.
      if (!Spend(text->size())) return false;
      member.value = text;
      return true;
    }
    default:
      return Fail("Member '" + member.name + "' holds a record of type " + std::to_string(type) +
                  " where a string was expected.");
  }
}

bool Reader::Values(BinaryObject& object, const std::vector<MemberLayout>& layout) {
  // Values carry no names or, for primitives, type codes; their order alone ties them to the
  // members.
  for (std::size_t i = 0; i < layout.size(); ++i) {
    bool ok = layout[i].binaryType == BinaryType::Primitive
                  ? PrimitiveValue(layout[i].primitive, object.members[i].value)
                  : StringValue(object, i);
    if (!ok) return false;
  }
  return true;
}

bool Reader::End() {
  std::uint8_t type = 0;
  // Afterwards _pos is just past the end record, where the check for trailing bytes starts.
  if (!Byte(type, "the message end")) return false;
  if (type != static_cast<std::uint8_t>(RecordType::MessageEnd))
    return Fail("Record type " + std::to_string(type) + " follows the object where the message end belongs.");
  // A decrypting read may leave zero bytes after the end; anything else there is damage.
  if (std::any_of(_data.begin() + static_cast<std::ptrdiff_t>(_pos), _data.end(),
                  [](std::uint8_t b) { return b != 0; }))
    return Fail("Data follows the message end.");
  return true;
}

std::optional<BinaryObject> Reader::Read() {
  BinaryObject object;
  std::vector<MemberLayout> layout;
  std::uint8_t record = 0;
  if (!Header() || !Libraries(record)) return std::nullopt;
  if (record != static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes)) {
    Fail("Record type " + std::to_string(record) + " where the class record belongs.");
    return std::nullopt;
  }
  // The short-circuit keeps the order: Values needs the layout and class id from ClassRecord, and
  // End needs the position Values leaves.
  if (!ClassRecord(object, layout) || !Values(object, layout) || !End()) return std::nullopt;
  return object;
}

}  // namespace

// Clearing error first means it is empty after a successful read, even when the caller reuses the
// string.
std::optional<BinaryObject> ReadBinaryObjectStream(std::span<const std::uint8_t> data, std::string& error) {
  error.clear();
  return Reader(data, error).Read();
}

}  // namespace Engine
