/*
 * Checks the binary object stream from both sides against bytes assembled by hand, so that a
 * mistake shared by writer and reader cannot hide in a round trip. A sample object and its
 * expected bytes serve the write, read and truncation tests, and the remaining tests build small
 * streams that bend one rule each. Failures are expected to return nothing usable and to explain
 * themselves in the error string, which the tests match by fragment.
 */
#include "platform/serialization/binary_object_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "support/byte_stream.h"

namespace Engine {
namespace {

using GalewayTesting::Bytes;

using Stream = GalewayTesting::ByteStream;

// A class with one member of each kind the stream supports.
BinaryObject Sample() {
  // The values are chosen to expose a wrong width or sign: 200 does not fit a signed byte, 60000
  // does not fit a signed 16-bit integer, and 4000000000 does not fit a signed 32-bit one. The
  // last three members separate a null string, a string with a two-byte UTF-8 character and an
  // empty string. Member order matters, because SampleBytes lists the same members in the same
  // order.
  BinaryObject o;
  o.className = "Test.Sample";
  o.libraryName = "Lib, Version=1.2.3.4";
  o.members = {
      {"b", true},
      {"u8", std::uint8_t{200}},
      {"i8", std::int8_t{-3}},
      {"i16", std::int16_t{-300}},
      {"u16", std::uint16_t{60000}},
      {"i32", std::int32_t{-70000}},
      {"u32", std::uint32_t{4000000000u}},
      {"i64", std::int64_t{-5000000000LL}},
      {"u64", std::uint64_t{18000000000000000000ULL}},
      {"f", 1.5f},
      {"d", -0.25},
      {"none", NullableString()},
      {"s", NullableString("h\xC3\xA9")},
      {"t", NullableString("")},
  };
  return o;
}

// Must be kept in step with Sample by hand: a new member there needs its name, kind, primitive
// code if it has one, and value here, and the count 14 changes. The layout is columnar: all names
// come first, then all kinds, then the primitive codes, then the library id, and only then the
// values.
Bytes SampleBytes() {
  Stream s;
  s.Header().Library(2, "Lib, Version=1.2.3.4");
  s.U8(5).I32(1).Text("Test.Sample").I32(14);
  for (auto name : {"b", "u8", "i8", "i16", "u16", "i32", "u32", "i64", "u64", "f", "d", "none", "s", "t"})
    s.Text(name);
  for (int i = 0; i < 11; ++i) s.U8(0);  // primitives
  s.U8(1).U8(1).U8(1);                   // strings
  // One code for each of the eleven primitives, in member order, so bool is 1 and double is 6.
  // Strings have no entry here because their kind byte says everything.
  for (int code : {1, 2, 10, 7, 14, 8, 15, 9, 16, 11, 6}) s.U8(static_cast<std::uint8_t>(code));
  // The id of the library record written above, which ties the class to its library.
  s.I32(2);
  s.U8(1).U8(200).Le(std::int8_t{-3}).Le(std::int16_t{-300}).Le(std::uint16_t{60000});
  s.Le(std::int32_t{-70000}).Le(std::uint32_t{4000000000u}).Le(std::int64_t{-5000000000LL});
  s.Le(std::uint64_t{18000000000000000000ULL}).Le(1.5f).Le(-0.25);
  // A null string takes a single record byte and uses up no id, which is why the next string is 3:
  // the class holds 1 and the library 2.
  s.U8(10);                          // null
  s.U8(6).I32(3).Text("h\xC3\xA9");  // first string object: id 3
  s.U8(6).I32(4).Text("");
  s.U8(11);
  return s.bytes;
}

// A failed write is reported but does not stop the caller, which then gets whatever the writer
// left in the output.
Bytes Write(const BinaryObject& object) {
  Bytes out;
  std::string error;
  EXPECT_TRUE(WriteBinaryObjectStream(object, out, error)) << error;
  return out;
}

TEST(BinaryObjectStream, WritesTheRecordsOfTheFormatByteForByte) {
  EXPECT_EQ(SampleBytes(), Write(Sample()));
}

TEST(BinaryObjectStream, ReadsBackEveryMemberKind) {
  std::string error;
  auto read = ReadBinaryObjectStream(SampleBytes(), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ("Test.Sample", read->className);
  EXPECT_EQ("Lib, Version=1.2.3.4", read->libraryName);
  auto expected = Sample();
  // A fatal check, since the loop indexes both lists by the expected size.
  ASSERT_EQ(expected.members.size(), read->members.size());
  for (std::size_t i = 0; i < expected.members.size(); ++i) {
    EXPECT_EQ(expected.members[i].name, read->members[i].name);
    EXPECT_EQ(expected.members[i].value, read->members[i].value) << expected.members[i].name;
  }
}

// The lengths sit on both sides of each point where the prefix grows by a byte. Each byte carries
// seven bits, lowest group first, with the top bit set when more follow. For 300 the low seven
// bits are 0x2C, which becomes 0xAC, and the remaining 2 follows as 0x02.
TEST(BinaryObjectStream, LengthPrefixUsesSevenBitGroups) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  const Case cases[] = {{0, {0x00}},         {127, {0x7F}},         {128, {0x80, 0x01}},
                        {300, {0xAC, 0x02}}, {16383, {0xFF, 0x7F}}, {16384, {0x80, 0x80, 0x01}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    BinaryObject o{"C", "L", {{"s", NullableString(std::string(c.length, 'x'))}}};
    Bytes bytes = Write(o);
    // header 17, library 1+4+2, class 1+4+2+4+2+1+4, string record 1+4, then the prefix
    const std::size_t at = 17 + 7 + 18 + 5;
    // Keeps the iterators below inside the buffer. It holds even for the empty string: 47 bytes
    // precede the prefix, the prefix takes one and the end record one more, so 49 is greater than
    // 48.
    ASSERT_GT(bytes.size(), at + c.prefix.size());
    EXPECT_EQ(c.prefix, Bytes(bytes.begin() + at, bytes.begin() + at + c.prefix.size())) << c.length;
    std::string error;
    auto read = ReadBinaryObjectStream(bytes, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(o.members[0].value, read->members[0].value) << c.length;
  }
}

TEST(BinaryObjectStream, WriterRefusesDuplicateMemberNames) {
  BinaryObject o{"C", "L", {{"a", 1}, {"a", 2}}};
  // Starts non-empty so that the check below proves the writer clears the output on failure
  // instead of leaving old bytes in it.
  Bytes out = {1};
  std::string error;
  EXPECT_FALSE(WriteBinaryObjectStream(o, out, error));
  EXPECT_TRUE(out.empty());
  EXPECT_NE(std::string::npos, error.find("'a'"));
}

TEST(BinaryObjectStream, KeepsNonFiniteFloatsBitForBit) {
  BinaryObject o{
      "C",
      "L",
      {{"nan", std::numeric_limits<float>::quiet_NaN()}, {"inf", -std::numeric_limits<double>::infinity()}}};
  std::string error;
  auto read = ReadBinaryObjectStream(Write(o), error);
  ASSERT_TRUE(read) << error;
  // NaN compares unequal to itself, so it needs isnan where the infinity can be compared directly.
  EXPECT_TRUE(std::isnan(std::get<float>(read->members[0].value)));
  EXPECT_EQ(-std::numeric_limits<double>::infinity(), std::get<double>(read->members[1].value));
}

// What another writer of the same class may produce.
TEST(BinaryObjectStream, AcceptsOtherIdsOrderLibrariesReferencesAndTrailingZeros) {
  Stream s;
  // The root id 7 has to match the class id on the next line. Two libraries are declared and the
  // class points at 9, so the reader must look its library up by id rather than take the first
  // one.
  s.Header(7).Library(4, "Other").Library(9, "Mine, Version=2.0.0.0");
  s.U8(5).I32(7).Text("Test.Two").I32(4).Text("second").Text("first").Text("copy").Text("n");
  // Kinds for second, first, copy and n: string, primitive, string, primitive. The codes 8 and 9
  // therefore belong to first and n alone, and the final 9 is the library id.
  s.U8(1).U8(0).U8(1).U8(0).U8(8).U8(9).I32(9);
  // The values follow in declaration order: second is a new string with id 42, first is 5, copy is
  // a reference (record 9) back to string 42, and n is -1.
  s.U8(6).I32(42).Text("text").I32(5).U8(9).I32(42).Le(std::int64_t{-1}).U8(11);
  s.bytes.insert(s.bytes.end(), 13, 0);
  std::string error;
  auto read = ReadBinaryObjectStream(s.bytes, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ("Mine, Version=2.0.0.0", read->libraryName);
  std::int32_t first = 0;
  std::int64_t n = 0;
  NullableString second, copy;
  EXPECT_TRUE(read->TryGet("first", first));
  EXPECT_TRUE(read->TryGet("second", second));
  EXPECT_TRUE(read->TryGet("copy", copy));
  EXPECT_TRUE(read->TryGet("n", n));
  EXPECT_EQ(5, first);
  EXPECT_EQ(NullableString("text"), second);
  EXPECT_EQ(NullableString("text"), copy);
  EXPECT_EQ(-1, n);
  EXPECT_FALSE(read->TryGet("first", n));  // a member of another type is not converted
}

// Tries each proper prefix of a valid stream, from no bytes up to all but the last. The final byte
// is the end record, so even a stream holding every member value fails without it.
TEST(BinaryObjectStream, EveryTruncationIsAFailure) {
  Bytes full = SampleBytes();
  for (std::size_t length = 0; length < full.size(); ++length) {
    std::string error;
    EXPECT_FALSE(ReadBinaryObjectStream(std::span(full.data(), length), error)) << length;
    EXPECT_FALSE(error.empty()) << length;
  }
}

// A stream of class "C" from library 2 with the given member declarations and values.
Bytes OneMember(std::string_view typeInfo, std::string_view value, std::int32_t memberCount = 1) {
  Stream s;
  s.Header().Library(2, "L").U8(5).I32(1).Text("C").I32(memberCount).Text("m");
  s.bytes.insert(s.bytes.end(), typeInfo.begin(), typeInfo.end());
  s.I32(2);
  s.bytes.insert(s.bytes.end(), value.begin(), value.end());
  s.U8(11);
  return s.bytes;
}

TEST(BinaryObjectStream, RejectsHostileAndDamagedStreams) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    Bytes data;
    const char* reason;  // part of the error text
  };
  // The s suffix matters: these literals contain zero bytes, and a plain literal would be cut at
  // the first one when turned into a view.
  Bytes valid = OneMember("\x00\x08"s, "\x05\x00\x00\x00"s);
  Bytes trailing = valid;
  // Zeros after the end are accepted, as an earlier test shows, so it is the 7 behind this one
  // that must cause the failure.
  trailing.push_back(0);
  trailing.push_back(7);
  Bytes badVersion = valid;
  // The header is a record byte followed by four 32-bit integers, 17 bytes in all. The root id
  // starts at byte 1 and the version at byte 9, which is where this case and the root mismatch
  // below make their change.
  badVersion[9] = 2;
  Bytes noHeader = valid;
  noHeader[0] = 12;
  Bytes rootMismatch = valid;
  rootMismatch[1] = 3;
  // The three prefix bytes encode 2097151, while only six bytes follow.
  Bytes hugeString = Stream().Header().U8(12).I32(2).U8(0xFF).U8(0xFF).U8(0x7F).Text("short").bytes;
  // Five groups give 4294967295, which does not fit a signed 32-bit length.
  Bytes lengthOverflow = Stream().Header().U8(12).I32(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F).bytes;
  // The count promises 2147483647 members but only one name follows. The expected error speaks of
  // the count, so it has to be refused before the names run out.
  Bytes hugeCount = Stream().Header().Library(2, "L").U8(5).I32(1).Text("C").I32(0x7FFFFFFF).Text("m").bytes;
  Bytes negativeCount = Stream().Header().Library(2, "L").U8(5).I32(1).Text("C").I32(-1).bytes;
  Bytes classWithId = Stream().Header().Library(2, "L").U8(1).I32(1).I32(5).bytes;
  Bytes unknownRecord = Stream().Header().U8(0x7F).bytes;
  Bytes noLibrary = Stream().Header().Library(3, "L").U8(5).I32(1).Text("C").I32(0).I32(2).U8(11).bytes;
  Bytes sameLibrary = Stream().Header().Library(2, "L").Library(2, "L").bytes;
  Stream manyLibraries;
  manyLibraries.Header();
  // The ids run from 100 to 116 without repeating, so the number of libraries is the only thing to
  // object to.
  for (int i = 0; i < 17; ++i) manyLibraries.Library(100 + i, "L");
  Bytes sameNames =
      Stream().Header().Library(2, "L").U8(5).I32(1).Text("C").I32(2).Text("m").Text("m").U8(0).U8(0).bytes;
  Bytes sameIds = Stream()
                      .Header()
                      .Library(2, "L")
                      .U8(5)
                      .I32(1)
                      .Text("C")
                      .I32(2)
                      .Text("a")
                      .Text("b")
                      .U8(1)
                      .U8(1)
                      .I32(2)
                      .U8(6)
                      .I32(3)
                      .Text("x")
                      .U8(6)
                      .I32(3)
                      .Text("y")
                      .U8(11)
                      .bytes;
  // Each entry is meant to fail for its own reason only. In "value too short", code 9 asks for
  // eight bytes, but four value bytes and the end record leave just five. In the case that reuses
  // the class id, the string takes id 1, which the class already holds.
  const Case cases[] = {
      {"empty", {}, "ends inside the header"},
      {"no header record", noHeader, "does not start with a header"},
      {"another version", badVersion, "version"},
      {"root is not the class", rootMismatch, "not the root object"},
      {"string length larger than the data", hugeString, "larger than the data"},
      {"string length beyond 2^31-1", lengthOverflow, "out of range"},
      {"huge member count", hugeCount, "member count is larger"},
      {"negative member count", negativeCount, "negative"},
      {"class record kind not supported", classWithId, "Record type 1 where the class record belongs"},
      {"unknown record type", unknownRecord, "Record type 127"},
      {"class of an undeclared library", noLibrary, "library that was not declared"},
      {"two libraries with one id", sameLibrary, "share an id"},
      {"too many libraries", manyLibraries.bytes, "too many library"},
      {"two members with one name", sameNames, "share a name"},
      {"two strings with one id", sameIds, "share an id"},
      {"nested class member", OneMember("\x04\x01X\x02\x00\x00\x00"s, "\x09\x05\x00\x00\x00"s),
       "not a primitive or a string"},
      {"object member", OneMember("\x02"s, "\x0A"s), "not a primitive or a string"},
      {"array member", OneMember("\x07\x08"s, "\x0A"s), "not a primitive or a string"},
      {"decimal primitive", OneMember("\x00\x05"s, "\x01\x30"s), "unsupported primitive"},
      {"string primitive code", OneMember("\x00\x12"s, "\x00"s), "unsupported primitive"},
      {"string member holding a primitive record", OneMember("\x01"s, "\x08\x08\x05\x00\x00\x00"s),
       "record of type 8 where a string"},
      {"reference to nothing read", OneMember("\x01"s, "\x09\x03\x00\x00\x00"s), "not an earlier string"},
      {"reference to the class itself", OneMember("\x01"s, "\x09\x01\x00\x00\x00"s), "not an earlier string"},
      {"string object reusing the class id", OneMember("\x01"s, "\x06\x01\x00\x00\x00\x01x"s), "share an id"},
      {"value too short", OneMember("\x00\x09"s, "\x05\x00\x00\x00"s), "ends inside a member value"},
      {"another record after the object", OneMember("\x00\x08"s, "\x05\x00\x00\x00\x06\x03\x00\x00\x00\x00"s),
       "Record type 6 follows"},
      {"data after the message end", trailing, "Data follows the message end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    std::string error;
    EXPECT_FALSE(ReadBinaryObjectStream(c.data, error)) << c.name;
    // Matching the reason keeps a case from passing because the stream was refused for some
    // unrelated defect.
    EXPECT_NE(std::string::npos, error.find(c.reason)) << c.name << ": " << error;
  }
  // The unmodified base stream must be accepted, otherwise the cases derived from it would prove
  // nothing.
  std::string error;
  EXPECT_TRUE(ReadBinaryObjectStream(valid, error)) << error;
}

TEST(BinaryObjectStream, BackReferencesCannotExpandTheStream) {
  // One 100-byte string referenced by 20 members would copy 2000 bytes out of a stream of about 300.
  Stream s;
  s.Header().Library(2, "L").U8(5).I32(1).Text("C").I32(21);
  // The names run from A to U, all different, so the duplicate name check cannot reject the stream
  // first.
  for (int i = 0; i < 21; ++i) s.Text(std::string(1, static_cast<char>('A' + i)));
  for (int i = 0; i < 21; ++i) s.U8(1);
  s.I32(2).U8(6).I32(3).Text(std::string(100, 'x'));
  // Each reference costs five bytes and stands for 100. The stream is 309 bytes long but would
  // yield 2100 bytes of text. A single short reference is accepted in an earlier test, so the
  // limit is on the total text and not on references as such.
  for (int i = 0; i < 20; ++i) s.U8(9).I32(3);
  s.U8(11);
  std::string error;
  EXPECT_FALSE(ReadBinaryObjectStream(s.bytes, error));
  EXPECT_NE(std::string::npos, error.find("more text than it holds")) << error;
}

}  // namespace
}  // namespace Engine
