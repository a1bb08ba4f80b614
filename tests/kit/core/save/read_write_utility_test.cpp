/*
 * Checks that a storable object is written as an encrypted binary object stream and read back
 * equal, and that missing settings, an oversized file or a foreign root class give no object. Note
 * brings its own conversion functions, and the utility's templates do the rest. The build settings
 * that hold the key are global, so the fixture installs them before each test and removes them
 * afterwards. Failures are seen as empty results plus captured log lines or an error text. The
 * last test covers only the time stamps of SaveData.
 */
#include "kit/core/save/read_write_utility.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "kit/core/save/save_data.h"
#include "platform/clock/wall_clock.h"
#include "platform/crypto/aes_cipher.h"
#include "platform/log/log_sinks.h"
#include "platform/serialization/binary_object_stream.h"
#include "platform/settings/build_settings.h"
#include "platform/storage/file_storage.h"
#include "support/temp_dir.h"
#include "support/test_settings.h"

namespace Probe {

// A small storable class of its own, to show the utility is not tied to one record.
struct Note {
  std::int32_t count = 0;
  Engine::NullableString text;
  bool operator==(const Note&) const = default;
};

// Lives in Note's namespace, so templates elsewhere can find it by argument-dependent lookup. The
// member names must match those FromBinaryObject asks for.
Engine::BinaryObject ToBinaryObject(const Note& note) {
  return {"Probe.Note", "", {{"count", note.count}, {"text", note.text}}};
}

// Reads into a local Note and assigns out only when the class name and both members fit, so a
// failure leaves out untouched.
bool FromBinaryObject(const Engine::BinaryObject& object, std::optional<Note>& out) {
  Note note;
  if (object.className != "Probe.Note" || !object.TryGet("count", note.count) ||
      !object.TryGet("text", note.text))
    return false;
  out = note;
  return true;
}

}  // namespace Probe

namespace Tellwick::Kit::Core {
namespace {

namespace fs = std::filesystem;
using Engine::CapturedLine;
using Engine::CaptureLogSink;
using Bytes = std::vector<std::uint8_t>;

using GalewayTesting::TestSettings;
constexpr const char* kKey = "2b7e151628aed2a6abf7158809cf4f3c";

class ReadWriteUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::BuildSettings::SetCurrent(TestSettings(kKey)); }
  void TearDown() override {
    // The write fault is global as well; resetting it keeps a simulated failure from reaching the
    // next test.
    Engine::FileStorage::SetWriteFaultForTesting(Engine::FileStorage::WriteFault::None);
    Engine::BuildSettings::SetCurrent(std::nullopt);
  }
  // A file that cannot be opened gives an empty result, not an error.
  Bytes Contents(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Must stay declared before _dir, which is initialized from it.
  GalewayTesting::TempDir _tmp{"rwu"};
  fs::path _dir = _tmp.Root();
};

TEST(ReadWriteUtilityPath, JoinsPiecesWithTheSeparator) {
  EXPECT_EQ("/data/galeway/progress.sav", ReadWriteUtility::CombinePath({"/data/galeway", "progress.sav"}));
  // A trailing separator is not doubled; in the next two cases an empty piece is skipped and an
  // absolute piece discards everything before it.
  EXPECT_EQ("/data/galeway/progress.sav", ReadWriteUtility::CombinePath({"/data/galeway/", "progress.sav"}));
  EXPECT_EQ("a/b/c", ReadWriteUtility::CombinePath({"a", "", "b", "c"}));
  EXPECT_EQ("/abs/x", ReadWriteUtility::CombinePath({"/data", "/abs", "x"}));
}

TEST_F(ReadWriteUtilityTest, TheFileIsExactlyTheEncryptedStreamAndReadsBack) {
  Probe::Note note{42, "hello"};
  CaptureLogSink log;
  ReadWriteUtility::WriteEncrypt(note, _dir.string(), std::string("note.sav"));
  EXPECT_TRUE(log.Lines().empty());

  auto stream = ReadWriteUtility::ObjectToByteArray(note);
  ASSERT_TRUE(stream);
  std::string error;
  auto object = Engine::ReadBinaryObjectStream(*stream, error);
  ASSERT_TRUE(object) << error;
  EXPECT_EQ("Probe, Version=0.0.0.0", object->libraryName);

  Bytes file = Contents((_dir / "note.sav").string());
  // AES works on 16-byte blocks, so a file holding nothing but ciphertext has a length divisible
  // by 16.
  ASSERT_EQ(0u, file.size() % 16);
  const auto* settings = Engine::BuildSettings::Current();
  Engine::AesCipher cipher(settings->SaveKey(), settings->SaveIv());
  Bytes plain;
  ASSERT_TRUE(cipher.Decrypt(file, plain, error)) << error;
  // Equality with the whole stream shows that the file carries no header or trailer around the
  // ciphertext.
  EXPECT_EQ(*stream, plain);

  auto read = ReadWriteUtility::ReadDecrypt<Probe::Note>(_dir.string(), "note.sav");
  ASSERT_TRUE(read);
  EXPECT_EQ(note, *read);
  EXPECT_EQ(std::vector<std::string>{"Decrypting file..."}, log.Messages());
}

TEST_F(ReadWriteUtilityTest, WithoutBuildSettingsNothingIsWrittenOrRead) {
  std::string path = (_dir / "note.sav").string();
  // Written while the settings are present, so that a valid file with count 1 exists before the
  // refused write below.
  ReadWriteUtility::WriteEncrypt(Probe::Note{1, {}}, path);
  Engine::BuildSettings::SetCurrent(std::nullopt);
  CaptureLogSink log;
  ReadWriteUtility::WriteEncrypt(Probe::Note{2, {}}, path);
  EXPECT_FALSE(ReadWriteUtility::ReadDecrypt<Probe::Note>(path));
  std::vector<CapturedLine> expected = {
      {Engine::LogLevel::Error, "Failed to write file '" + path + "'!"},
      {Engine::LogLevel::Error, "The build settings with the save key are not loaded."},
      {Engine::LogLevel::Info, "Decrypting file..."},
      {Engine::LogLevel::Error, "Failed to read file '" + path + "'."},
  };
  EXPECT_EQ(expected, log.Lines());
  Engine::BuildSettings::SetCurrent(TestSettings(kKey));
  // Still 1 and not 2: the refused write left the earlier file intact, and the same key opens it
  // again.
  EXPECT_EQ(1, ReadWriteUtility::ReadDecrypt<Probe::Note>(path)->count);
}

TEST_F(ReadWriteUtilityTest, AFileAboveTheSizeLimitIsRefusedUnread) {
  std::string path = (_dir / "big.sav").string();
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before it is read.
  std::ofstream(path, std::ios::binary) << std::string(ReadWriteUtility::kMaxFileBytes + 16, 'x');
  CaptureLogSink log;
  EXPECT_FALSE(ReadWriteUtility::ReadDecrypt<Probe::Note>(path));
  EXPECT_EQ((std::vector<std::string>{"Decrypting file...", "Failed to read file '" + path + "'."}),
            log.Messages());
}

TEST_F(ReadWriteUtilityTest, FromByteArrayRejectsAnotherRootClass) {
  // Has the same member names and types as Note, so the class name alone must cause the rejection.
  Engine::BinaryObject other{
      "Probe.Other", "L", {{"count", std::int32_t{1}}, {"text", Engine::NullableString()}}};
  Bytes stream;
  std::string error;
  ASSERT_TRUE(Engine::WriteBinaryObjectStream(other, stream, error));
  EXPECT_FALSE(ReadWriteUtility::FromByteArray<Probe::Note>(stream, &error));
  EXPECT_EQ("The root object of class 'Probe.Other' cannot be read as the expected type.", error);
}

TEST(KitSaveData, ConstructionStampsTheLocalTimeAndRestoringDoesNot) {
  // Two clock readings bracket the constructor; the bounds are inclusive because all three values
  // may fall on the same tick.
  std::int64_t before = Engine::Clock::NowTicksLocal();
  SaveData fresh;
  std::int64_t after = Engine::Clock::NowTicksLocal();
  EXPECT_LE(before, fresh.creationTime);
  EXPECT_GE(after, fresh.creationTime);
  EXPECT_EQ(0, fresh.timeStamp);
  EXPECT_EQ(0, SaveData(SaveData::kRestore).creationTime);
}

}  // namespace
}  // namespace Tellwick::Kit::Core
