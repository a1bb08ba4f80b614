/*
 * Checks how a SaveData record turns into bytes and comes back from disk. The first tests spell
 * out the expected stream by hand and compare it with what ObjectToByteArray gives. The
 * ProgressFileTest cases go through encrypted files in a temporary directory: RecordStream lays
 * out a stream, Encrypt and Store put it on disk, and Load must give the right record or nothing.
 * Later cases make writes fail and exercise the JSON form. Build settings and the write fault are
 * process-wide state, so they are set before use and cleared afterwards.
 */
#include "shell/save_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "kit/core/save/read_write_utility.h"
#include "platform/clock/wall_clock.h"
#include "platform/crypto/aes_cipher.h"
#include "platform/log/log_sinks.h"
#include "platform/settings/build_settings.h"
#include "platform/storage/file_storage.h"
#include "support/byte_stream.h"
#include "support/temp_dir.h"
#include "support/test_settings.h"

namespace Mossbank::Galeway {
namespace {

namespace fs = std::filesystem;
using Engine::CapturedLine;
using Engine::CaptureLogSink;
using Engine::LogLevel;
using GalewayTesting::Bytes;
using Tellwick::Kit::Core::ReadWriteUtility;

// Text stores this name's length in a single byte, so it has to stay under 128 bytes.
constexpr const char* kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr const char* kKey = "8f3a5c0e1d2b4a6978c6e5f4d3b2a190";
constexpr const char* kIv = "1234567890abcdef1234567890abcdef";

// Only the key varies, so a test can encrypt with one key while the current settings hold another.
Engine::BuildSettings Settings(const char* key) { return GalewayTesting::TestSettings(key, kIv, kLibrary); }

using Stream = GalewayTesting::ByteStream;

TEST(SaveDataStream, AFreshRecordIsTheHeaderLibraryClassValuesAndEnd) {
  Engine::BuildSettings::SetCurrent(Settings(kKey));
  SaveData record;
  record.creationTime = 638400000000000000;  // a fixed stamp, so the bytes are known

  Stream s;
  s.U8(0).I32(1).I32(-1).I32(1).I32(0);  // header: root 1, header -1, version 1.0
  s.U8(12).I32(2).Text(kLibrary);        // library 2
  // Id 1 repeats the root id from the header. The 8 is the member count, and it fixes how many
  // names and type bytes follow.
  s.U8(5).I32(1).Text("Mossbank.Galeway.SaveData").I32(8);
  s.Text("cash").Text("lastPlayedLevel").Text("levelsCompleted").Text("currentAttempt");
  s.Text("reviewFlowCompleted").Text("playTime").Text("creationTime").Text("timeStamp");
  s.U8(0).U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);  // primitive, string, primitive x6
  // Seven codes for eight members: lastPlayedLevel is a string, which has no primitive code, so it
  // is skipped and the second int32 belongs to levelsCompleted.
  s.U8(8).U8(8).U8(8).U8(1).U8(11).U8(9).U8(9);       // int32; int32, int32, bool, float, int64, int64
  s.I32(2);                                           // library id
  s.I32(0);                                           // cash
  // A null string is this one byte, with no object id and no text after it.
  s.U8(10);                                           // lastPlayedLevel: null
  s.I32(0).I32(0).U8(0).Le(0.0f);                     // levelsCompleted, currentAttempt, review, playTime
  s.Le(std::int64_t{638400000000000000}).Le(std::int64_t{0});
  // Here 11 is the record that ends the stream; among the primitive codes above the same number
  // means float.
  s.U8(11);

  auto written = ReadWriteUtility::ObjectToByteArray(record);
  ASSERT_TRUE(written);
  EXPECT_EQ(s.bytes, *written);
  // The settings outlive the test, so they are cleared to keep this library name out of later
  // ones.
  Engine::BuildSettings::SetCurrent(std::nullopt);
}

TEST(SaveDataStream, ARecordWithEveryFieldSetCarriesItsLevelAsStringObjectThree) {
  Engine::BuildSettings::SetCurrent(Settings(kKey));
  SaveData record;
  record.cash = -5;
  record.lastPlayedLevel = "Fjord \xE2\x80\x93 2";  // UTF-8 with a three-byte dash
  record.levelsCompleted = 300;
  // All four bytes differ, so a wrong byte order cannot produce the same output; creationTime
  // below does the same for eight bytes.
  record.currentAttempt = 0x01020304;
  record.reviewFlowCompleted = true;
  record.playTime = 2.5f;
  record.creationTime = 0x0102030405060708;
  record.timeStamp = -2;

  Stream s;
  s.U8(0).I32(1).I32(-1).I32(1).I32(0);
  s.U8(12).I32(2).Text(kLibrary);
  s.U8(5).I32(1).Text("Mossbank.Galeway.SaveData").I32(8);
  s.Text("cash").Text("lastPlayedLevel").Text("levelsCompleted").Text("currentAttempt");
  s.Text("reviewFlowCompleted").Text("playTime").Text("creationTime").Text("timeStamp");
  s.U8(0).U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
  s.U8(8).U8(8).U8(8).U8(1).U8(11).U8(9).U8(9);
  s.I32(2);
  // -5 is 0xFFFFFFFB in two's complement, stored low byte first.
  s.Raw({0xFB, 0xFF, 0xFF, 0xFF});  // cash -5
  // The length 11 counts UTF-8 bytes, not the 9 characters, because the dash takes three. Object
  // id 3 follows 1 for the root and 2 for the library.
  s.U8(6).I32(3).Raw({11, 'F', 'j', 'o', 'r', 'd', ' ', 0xE2, 0x80, 0x93, ' ', '2'});
  // 300 is 0x012C, so 2C comes before 01; 2.5f has the bit pattern 0x40200000, so its last two
  // bytes are 20 and 40.
  s.Raw({0x2C, 0x01, 0, 0}).Raw({4, 3, 2, 1}).U8(1).Raw({0, 0, 0x20, 0x40});  // 300, attempt, true, 2.5f
  s.Raw({8, 7, 6, 5, 4, 3, 2, 1}).Raw({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  s.U8(11);

  auto written = ReadWriteUtility::ObjectToByteArray(record);
  ASSERT_TRUE(written);
  EXPECT_EQ(s.bytes, *written);
  Engine::BuildSettings::SetCurrent(std::nullopt);
}

TEST(SaveData, ANewRecordHasDefaultsAndIsStampedNow) {
  // Readings on both sides of the constructor bracket the stamp, so the check needs no fixed
  // clock.
  std::int64_t before = Engine::Clock::NowTicksLocal();
  SaveData record;
  std::int64_t after = Engine::Clock::NowTicksLocal();
  EXPECT_EQ(0, record.cash);
  EXPECT_FALSE(record.lastPlayedLevel.has_value());
  EXPECT_EQ(0, record.levelsCompleted);
  EXPECT_EQ(0, record.currentAttempt);
  EXPECT_FALSE(record.reviewFlowCompleted);
  EXPECT_EQ(0.0f, record.playTime);
  EXPECT_EQ(0, record.timeStamp);
  EXPECT_LE(before, record.creationTime);
  EXPECT_GE(after, record.creationTime);
}

// Gives each test its own directory, the path of progress.sav in it and a known key, with helpers
// that work either through ReadWriteUtility (Save, Load) or directly on the file's bytes
// (Contents, Store, Encrypt).
class ProgressFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _path = (_dir / "progress.sav").string();
    Engine::BuildSettings::SetCurrent(Settings(kKey));
  }
  void TearDown() override {
    // Reset here as well as in the test that uses it, because an assertion that ends that test
    // early would otherwise leave later writes failing.
    Engine::FileStorage::SetWriteFaultForTesting(Engine::FileStorage::WriteFault::None);
    Engine::BuildSettings::SetCurrent(std::nullopt);
  }

  static SaveData Full() {
    // All eight fields are assigned below, so the result does not depend on what this constructor
    // puts in them.
    SaveData r(SaveData::kRestore);
    r.cash = 77;
    r.lastPlayedLevel = "Level_04";
    r.levelsCompleted = 12;
    r.currentAttempt = 3;
    r.reviewFlowCompleted = true;
    r.playTime = 4321.75f;
    // An old stamp shows up a read that stamps the record anew instead of restoring the stored
    // time.
    r.creationTime = 630822816000000000;  // long before this run
    r.timeStamp = 9;
    return r;
  }
  // Returns the raw encrypted bytes, so comparing two results detects a change anywhere in the
  // file. A file that cannot be opened gives an empty vector.
  Bytes Contents() const {
    std::ifstream in(_path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void Store(const Bytes& file) const {
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // following Load opens the file.
    std::ofstream(_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  // Uses the cipher directly rather than WriteEncrypt, so any plaintext, even a malformed stream,
  // can reach the reader behind valid encryption. The settings are a local value, and the current
  // ones stay untouched.
  static Bytes Encrypt(const Bytes& plain, const char* key = kKey) {
    auto settings = Settings(key);
    Engine::AesCipher cipher(settings.SaveKey(), settings.SaveIv());
    Bytes out;
    std::string error;
    EXPECT_TRUE(cipher.Encrypt(plain, out, error)) << error;
    return out;
  }
  std::optional<SaveData> Load() {
    return ReadWriteUtility::ReadDecrypt<SaveData>(_dir.string(), "progress.sav");
  }
  // Gives nothing back to the caller; tests learn of a failed write from the log and from the file
  // itself.
  void Save(const SaveData& record) { ReadWriteUtility::WriteEncrypt(record, _dir.string(), "progress.sav"); }

  // Must stay declared before _dir, which is initialised from its root; members are initialised in
  // declaration order.
  GalewayTesting::TempDir _tmp{"progress"};
  fs::path _dir = _tmp.Root();
  std::string _path;
};

TEST_F(ProgressFileTest, EveryFieldSurvivesAWriteAndARead) {
  SaveData fresh;  // null level, stamped now
  Save(fresh);
  // An empty optional never equals a record, so this also fails when nothing was read.
  EXPECT_EQ(fresh, Load());

  // Created after the first round trip, so it holds only the lines of the second. The single
  // message expected below thus also shows that a successful write logs nothing.
  CaptureLogSink log;
  SaveData full = Full();
  // The largest int32 must come back unchanged, while negative counts, tested further down, are
  // read as 0.
  full.levelsCompleted = std::numeric_limits<std::int32_t>::max();
  full.currentAttempt = std::numeric_limits<std::int32_t>::max();
  full.lastPlayedLevel = "F\xC3\xB6rde";
  Save(full);
  auto read = Load();
  ASSERT_TRUE(read);
  EXPECT_EQ(full, *read);
  EXPECT_EQ(630822816000000000, read->creationTime);
  EXPECT_EQ(std::vector<std::string>{"Decrypting file..."}, log.Messages());
}

// A stream of the record with members described one by one, so tests can change their order,
// types, names and ids. Values are those of Full().
struct Member {
  std::string name;
  // Written to the stream as is: 0 for a primitive, 1 for a string, 4 in the nested object case.
  std::uint8_t binaryType;
  int primitive;  // -1 for none
  // The bytes as they stand in the value section. For a string they include its own record: type
  // byte, object id, length and text.
  Bytes value;
};

// The order matters to callers that replace a member by index: 0 is cash, 1 the level, 2
// levelsCompleted, 3 currentAttempt. The stringId must differ from the root and library ids used
// in the same stream.
std::vector<Member> FullMembers(std::int32_t stringId = 3) {
  Stream level;
  level.U8(6).I32(stringId).Text("Level_04");
  return {
      {"cash", 0, 8, Stream().I32(77).bytes},
      {"lastPlayedLevel", 1, -1, level.bytes},
      {"levelsCompleted", 0, 8, Stream().I32(12).bytes},
      {"currentAttempt", 0, 8, Stream().I32(3).bytes},
      {"reviewFlowCompleted", 0, 1, {1}},
      {"playTime", 0, 11, Stream().Le(4321.75f).bytes},
      {"creationTime", 0, 9, Stream().Le(std::int64_t{630822816000000000}).bytes},
      {"timeStamp", 0, 9, Stream().Le(std::int64_t{9}).bytes},
  };
}

// What a stream can vary besides its members. RecordStream writes each id in two places, so
// changing one here keeps both uses in agreement.
struct Layout {
  std::string className = "Mossbank.Galeway.SaveData";
  std::string library = kLibrary;
  std::int32_t rootId = 1;
  std::int32_t libraryId = 2;
};

// The format keeps names, type bytes, primitive codes and values in separate blocks, all in member
// order, hence one pass over the list for each. The count comes from the list, so adding or
// removing a member still gives a well-formed stream.
Bytes RecordStream(const std::vector<Member>& members, const Layout& layout = {}) {
  Stream s;
  s.U8(0).I32(layout.rootId).I32(-1).I32(1).I32(0);
  s.U8(12).I32(layout.libraryId).Text(layout.library);
  s.U8(5).I32(layout.rootId).Text(layout.className).I32(static_cast<std::int32_t>(members.size()));
  for (const auto& m : members) s.Text(m.name);
  for (const auto& m : members) s.U8(m.binaryType);
  for (const auto& m : members)
    if (m.primitive >= 0) s.U8(static_cast<std::uint8_t>(m.primitive));
  s.I32(layout.libraryId);
  for (const auto& m : members) s.Raw(m.value);
  s.U8(11);
  return s.bytes;
}

// Runs a table of files through Load. Each row names the bytes on disk and the outcome, and the
// loop checks the returned record, the exact log lines and that no exception escapes.
TEST_F(ProgressFileTest, HostileAndDamagedFilesGiveTheReadFailureOrTheRightRecord) {
  const Bytes valid = RecordStream(FullMembers());

  auto withMember = [](std::size_t index, Member m) {
    auto members = FullMembers();
    members[index] = std::move(m);
    return members;
  };
  // The declared count shrinks with the list, so the stream stays well formed and only the absent
  // name can make the read fail.
  auto without = [](const char* name) {
    auto members = FullMembers();
    std::erase_if(members, [&](const Member& m) { return m.name == name; });
    return members;
  };
  auto extra = FullMembers();
  // Placed in the middle, the unknown member shifts all later ones, so a reader that went by
  // position would mix up the values.
  extra.insert(extra.begin() + 2, Member{"bonus", 0, 9, Stream().Le(std::int64_t{5}).bytes});
  // Id 4 is used because 3 already belongs to the level string.
  extra.push_back(Member{"note", 1, -1, Stream().U8(6).I32(4).Text("hi").bytes});
  auto reordered = FullMembers();
  std::reverse(reordered.begin(), reordered.end());
  Bytes trailingZeros = valid;
  // Added to the plaintext after the end record, so the reader has to stop at that record instead
  // of requiring the data to run out there.
  trailingZeros.insert(trailingZeros.end(), 16, 0);
  Layout otherIds;
  otherIds.library = "Galeway.Game, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
  otherIds.rootId = 5;
  otherIds.libraryId = 9;
  Layout otherClass;
  otherClass.className = "Mossbank.Galeway.LevelData";

  Bytes paddingBroken = Encrypt(Bytes(16, 0x00));  // a block ending in 0 is never valid padding
  // Encrypting a full block appends a padding block. Keeping only the first 16 bytes drops it, so
  // the zeros become the last block and the length is still a multiple of 16.
  paddingBroken.resize(16);
  Bytes oddLength = Encrypt(valid);
  oddLength.push_back(0);
  // Cut before encryption, so decryption succeeds and only the stream reader can notice. The 10
  // bytes are the end record (1), timeStamp (8) and the last byte of creationTime.
  Bytes truncated(valid.begin(), valid.end() - 10);
  Stream longString;
  // Announces 127 bytes of text, but only the letter and the 30 bytes of the remaining members and
  // end record follow.
  longString.U8(6).I32(3).U8(0x7F).U8('L');
  Stream hugeCount;
  hugeCount.U8(0).I32(1).I32(-1).I32(1).I32(0).U8(12).I32(2).Text(kLibrary);
  // Declares 2147483647 members and supplies one name. The count must not be taken at its word
  // when reading or reserving space.
  hugeCount.U8(5).I32(1).Text("Mossbank.Galeway.SaveData").I32(0x7FFFFFFF).Text("cash").U8(0).U8(8);
  Stream unknownRecord;
  // 0x15 stands where the class record would begin, so the read has to fail at the type byte.
  unknownRecord.U8(0).I32(1).I32(-1).I32(1).I32(0).U8(12).I32(2).Text(kLibrary).U8(0x15).I32(1);
  Stream nested;
  // Record 9 is a reference to another object, here id 7, which nothing in that stream defines.
  nested.U8(9).I32(7);

  // NoFile and Failure both make Load return nothing; they differ in the log, where only Failure
  // adds an error line.
  enum class Outcome { NoFile, Failure, Record };
  struct Case {
    const char* name;
    std::optional<Bytes> file;  // none: no file at all
    Outcome outcome;
    SaveData expected = Full();
  };
  SaveData negative = Full();
  negative.levelsCompleted = 0;  // a damaged negative count reads as none
  SaveData noAttempts = Full();
  noAttempts.currentAttempt = 0;
  // The smallest int32 has no positive counterpart, so flipping the sign or taking the absolute
  // value could not pass for the expected 0.
  const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // In the file column nullopt leaves no file on disk, while Bytes{} creates an empty one; the two
  // rows expect different logs.
  const Case cases[] = {
      {"missing file", std::nullopt, Outcome::NoFile},
      {"zero length", Bytes{}, Outcome::Failure},
      {"length not a multiple of 16", oddLength, Outcome::Failure},
      {"wrong key", Encrypt(valid, "00000000000000000000000000000001"), Outcome::Failure},
      {"bad padding", paddingBroken, Outcome::Failure},
      {"truncated stream", Encrypt(truncated), Outcome::Failure},
      {"string longer than the data",
       Encrypt(RecordStream(withMember(1, {"lastPlayedLevel", 1, -1, longString.bytes}))), Outcome::Failure},
      {"huge member count", Encrypt(hugeCount.bytes), Outcome::Failure},
      {"unknown record type", Encrypt(unknownRecord.bytes), Outcome::Failure},
      {"member of the wrong type",
       Encrypt(RecordStream(withMember(0, {"cash", 0, 9, Stream().Le(std::int64_t{77}).bytes}))),
       Outcome::Failure},
      {"level stored as a number",
       Encrypt(RecordStream(withMember(1, {"lastPlayedLevel", 0, 8, Stream().I32(4).bytes}))),
       Outcome::Failure},
      {"missing member", Encrypt(RecordStream(without("timeStamp"))), Outcome::Failure},
      {"root of another class", Encrypt(RecordStream(FullMembers(), otherClass)), Outcome::Failure},
      {"nested object member", Encrypt(RecordStream(withMember(1, {"lastPlayedLevel", 4, -1, nested.bytes}))),
       Outcome::Failure},
      {"extra members", Encrypt(RecordStream(extra)), Outcome::Record},
      {"reordered members", Encrypt(RecordStream(reordered)), Outcome::Record},
      {"trailing zeros", Encrypt(trailingZeros), Outcome::Record},
      {"other library name and ids", Encrypt(RecordStream(FullMembers(77), otherIds)), Outcome::Record},
      {"negative levels completed",
       Encrypt(RecordStream(withMember(2, {"levelsCompleted", 0, 8, Stream().I32(-3).bytes}))),
       Outcome::Record, negative},
      {"most negative levels completed",
       Encrypt(RecordStream(withMember(2, {"levelsCompleted", 0, 8, Stream().I32(kMin).bytes}))),
       Outcome::Record, negative},
      {"negative attempt",
       Encrypt(RecordStream(withMember(3, {"currentAttempt", 0, 8, Stream().I32(-7).bytes}))),
       Outcome::Record, noAttempts},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    // Removes the previous row's file, so a row without one really finds nothing.
    fs::remove(_path);
    if (c.file) Store(*c.file);
    CaptureLogSink log;
    std::optional<SaveData> read;
    EXPECT_NO_THROW(read = Load()) << c.name;
    // The info line is expected even when the file is missing, so it is logged whatever the
    // outcome.
    std::vector<CapturedLine> expectedLog = {{LogLevel::Info, "Decrypting file..."}};
    if (c.outcome == Outcome::Failure)
      expectedLog.push_back({LogLevel::Error, "Failed to read file '" + _path + "'."});
    // Compares the complete list, so an extra line fails too: negative counts, for example, must
    // be corrected without a message.
    EXPECT_EQ(expectedLog, log.Lines()) << c.name;
    if (c.outcome == Outcome::Record) {
      ASSERT_TRUE(read) << c.name;
      EXPECT_EQ(c.expected, *read) << c.name;
    } else {
      EXPECT_FALSE(read) << c.name;
    }
  }
}

TEST_F(ProgressFileTest, AFailedWriteKeepsThePreviousFileReadableAndUnchanged) {
  Save(Full());
  const Bytes before = Contents();
  ASSERT_FALSE(before.empty());
  SaveData changed = Full();
  changed.levelsCompleted = 13;

  using Engine::FileStorage::WriteFault;
  // Each fault stops the write at a different stage, and the old file must survive all three byte
  // for byte.
  for (WriteFault fault : {WriteFault::PartWay, WriteFault::BeforeSync, WriteFault::BeforeRename}) {
    Engine::FileStorage::SetWriteFaultForTesting(fault);
    CaptureLogSink log;
    EXPECT_NO_THROW(Save(changed));
    // The first line names the file and the second gives the cause. The assertion also guards the
    // indexing below.
    ASSERT_EQ(2u, log.Lines().size());
    EXPECT_EQ((CapturedLine{LogLevel::Error, "Failed to write file '" + _path + "'!"}), log.Lines()[0]);
    EXPECT_EQ(LogLevel::Error, log.Lines()[1].level);
    EXPECT_NE(std::string::npos, log.Lines()[1].message.find("simulated")) << log.Lines()[1].message;
    EXPECT_EQ(before, Contents());
    // progress.sav must be the only entry in the directory.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(_dir), fs::directory_iterator()));  // no temporary left
  }
  Engine::FileStorage::SetWriteFaultForTesting(WriteFault::None);
  EXPECT_EQ(Full(), Load());
  // The same record that failed three times now goes through, so the failures left nothing behind
  // that blocks a later write.
  Save(changed);
  EXPECT_EQ(changed, Load());
}

TEST_F(ProgressFileTest, AWriteIntoADirectoryThatCannotExistIsLoggedAndChangesNothing) {
  Save(Full());
  const Bytes before = Contents();
  // A regular file used as the directory, so creating anything beneath it fails with the system's
  // "Not a directory" error.
  std::string blocker = (_dir / "blocker").string();
  std::ofstream(blocker) << "a file where a directory should be";

  CaptureLogSink log;
  ReadWriteUtility::WriteEncrypt(Full(), blocker, "progress.sav");
  std::string target = blocker + "/progress.sav";
  ASSERT_EQ(2u, log.Lines().size());
  EXPECT_EQ((CapturedLine{LogLevel::Error, "Failed to write file '" + target + "'!"}), log.Lines()[0]);
  EXPECT_EQ((CapturedLine{LogLevel::Error, "Could not create a file in '" + blocker + "': Not a directory."}),
            log.Lines()[1]);
  EXPECT_EQ(before, Contents());
  EXPECT_EQ(Full(), Load());
}

}  // namespace
}  // namespace Mossbank::Galeway

namespace Mossbank::Galeway {
namespace {

TEST_F(ProgressFileTest, TheJsonFormKeepsEveryCounterAndIsIndented) {
  const std::string file = (_dir / "progress.json").string();
  SaveData record = Full();
  ReadWriteUtility::WriteJson(record, _dir.string(), "progress.json");
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // The line break and two spaces before the key are what prove the indentation.
  EXPECT_NE(std::string::npos, text.find("\n  \"levelsCompleted\": 12")) << text;

  Engine::CaptureLogSink log;
  const SaveData back = ReadWriteUtility::ReadJson<SaveData>(_dir.string(), "progress.json");
  EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
  record.lastPlayedLevel.reset();  // not part of the JSON form
  EXPECT_EQ(record, back);
}

// ReadJson returns a record rather than an optional, so a failed read shows only in the log and in
// the default values of the new record.
TEST_F(ProgressFileTest, UnreadableJsonGivesANewRecordWithItsMessages) {
  struct Case {
    const char* name;
    const char* contents;  // null: no file
    std::vector<std::string> messages;
  };
  const std::string deserialize = "Error deserializing file to 'Mossbank.Galeway.SaveData'";
  for (const Case& c :
       {Case{"missing", nullptr, {"File not found."}},
        Case{"broken", "{ \"levelsCompleted\": ", {deserialize, "Creating new Save Data"}},
        Case{"wrong type", "{ \"levelsCompleted\": \"many\" }", {deserialize, "Creating new Save Data"}},
        Case{"not an object", "[1, 2]", {deserialize, "Creating new Save Data"}}}) {
    SCOPED_TRACE(c.name);
    const fs::path file = _dir / "record.json";
    fs::remove(file);
    if (c.contents) std::ofstream(file) << c.contents;
    Engine::CaptureLogSink log;
    const SaveData back = ReadWriteUtility::ReadJson<SaveData>(file.string());
    EXPECT_EQ(0, back.levelsCompleted);
    // A default record is stamped when created, so a positive time tells it from one left zeroed.
    EXPECT_GT(back.creationTime, 0) << "a new record is stamped";
    // Only the presence of each message is checked; other lines may appear beside them.
    for (const std::string& message : c.messages) EXPECT_TRUE(log.Contains(message)) << message;
  }
}

}  // namespace
}  // namespace Mossbank::Galeway
