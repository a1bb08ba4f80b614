/*
 * Checks how GUIDs are parsed, printed and generated. A table of accepted and rejected spellings
 * is parsed against one value built byte by byte. Generated GUIDs are then checked for their fixed
 * bits, a round trip through text, distinctness and leaving the global random stream untouched.
 * The last test forks the process and compares one GUID from each copy, sent back through a pipe.
 */
#include "kit/text/guid.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iterator>
#include <set>
#include <string>

#include "platform/math/random.h"

namespace Tellwick::Kit::Core {
namespace {

TEST(Guid, ParsesTheUsualFormsAndRejectsTheRest) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"0f8fad5b-d9cb-469f-a165-70867728950e", true},   {"0F8FAD5B-D9CB-469F-A165-70867728950E", true},
      {"{0f8fad5b-d9cb-469f-a165-70867728950e}", true}, {"0f8fad5bd9cb469fa16570867728950e", true},
      {"{0f8fad5bd9cb469fa16570867728950e}", true},     {"", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950", false},    // one digit short
      {"0f8fad5b-d9cb-469f-a165-70867728950e0", false},  // one digit long
      {"0f8fad5b-d9cb-469f-a165-70867728950g", false},   // not hex
      {"0f8fad5bd-9cb-469f-a165-70867728950e", false},   // dash out of place
      {"{0f8fad5b-d9cb-469f-a165-70867728950e", false},  // unbalanced brace
      {"0f8fad5bd9cb469fa16570867728950e    ", false},
  };
  // The bytes stand in the order of the text: "0f8fad5b" gives 0x0f, 0x8f, 0xad, 0x5b, with no
  // swapping inside the first groups.
  const Guid expected = [] {
    Guid g;
    const std::uint8_t bytes[] = {0x0f, 0x8f, 0xad, 0x5b, 0xd9, 0xcb, 0x46, 0x9f,
                                  0xa1, 0x65, 0x70, 0x86, 0x77, 0x28, 0x95, 0x0e};
    for (int i = 0; i < 16; ++i) g.bytes[static_cast<std::size_t>(i)] = bytes[i];
    return g;
  }();
  for (const auto& c : cases) {
    // The index is the distance between two addresses, so c must stay a reference into the array;
    // a copy would make the subtraction meaningless.
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    Guid parsed;
    parsed.bytes[0] = 0xaa;  // must stay as it was when parsing fails
    EXPECT_EQ(c.ok, Guid::TryParse(c.text, parsed)) << c.text;
    if (c.ok) {
      EXPECT_EQ(expected, parsed) << c.text;
    } else {
      EXPECT_EQ(0xaa, parsed.bytes[0]) << c.text;
    }
  }
  // Printing gives lower case with dashes and no braces, whichever spelling was parsed.
  EXPECT_EQ("0f8fad5b-d9cb-469f-a165-70867728950e", expected.ToString());
}

TEST(Guid, NewGuidsAreVersion4DistinctAndLeaveTheGamesStreamAlone) {
  Engine::Random::Global().InitState(42);
  const Engine::Random::State before = Engine::Random::Global().GetState();
  std::set<Guid> seen;
  for (int i = 0; i < 64; ++i) {
    const Guid g = Guid::NewGuid();
    EXPECT_FALSE(g.IsEmpty());
    EXPECT_EQ(0x40, g.bytes[6] & 0xf0);
    // The mask keeps the top two bits, which must be 10, so this byte lies between 0x80 and 0xbf.
    EXPECT_EQ(0x80, g.bytes[8] & 0xc0);
    Guid back;
    ASSERT_TRUE(Guid::TryParse(g.ToString(), back));
    EXPECT_EQ(g, back);
    seen.insert(g);
  }
  // The set drops duplicates, so a size of 64 means that no two were equal.
  EXPECT_EQ(64u, seen.size());
  EXPECT_EQ(before, Engine::Random::Global().GetState());
}

// A copy of this process continues from the same memory: a GUID made from a seeded stream would
// come out the same in both.
TEST(Guid, AnotherProcessMakesOtherGuids) {
  int channel[2];
  ASSERT_EQ(0, pipe(channel));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const Guid made = Guid::NewGuid();
    const bool sent =
        write(channel[1], made.bytes.data(), made.bytes.size()) == static_cast<ssize_t>(made.bytes.size());
    // Leaves without exit handlers or flushing copied output buffers, and keeps the child from
    // running on into the rest of the tests.
    _exit(sent ? 0 : 1);
  }
  // The parent must give up its write end, or the read below would wait forever if the child ended
  // without writing.
  close(channel[1]);
  const Guid mine = Guid::NewGuid();
  Guid theirs;
  const ssize_t got = read(channel[0], theirs.bytes.data(), theirs.bytes.size());
  close(channel[0]);
  int status = 0;
  // The child is collected before the assertions that can leave the test early.
  waitpid(child, &status, 0);
  ASSERT_EQ(static_cast<ssize_t>(theirs.bytes.size()), got);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(mine, theirs) << mine.ToString();
}

}  // namespace
}  // namespace Tellwick::Kit::Core
