/*
 * Checks an asset type that keeps one shared instance per class: creating it on demand, replacing
 * it, and saving it to an encrypted file. A small asset with two converters to and from the
 * serialized form stands for a real one. Each test runs under test build settings that are
 * installed before it and cleared after it. Reading yields a separate asset owned by the caller
 * and leaves the shared instance alone.
 */
#include "kit/core/init/singleton_asset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log/log_sinks.h"
#include "platform/settings/build_settings.h"
#include "support/temp_dir.h"
#include "support/test_settings.h"

namespace Probes {

class Tuning : public Tellwick::Kit::Core::SingletonAsset<Tuning> {
  ENGINE_OBJECT(Tuning, "Probes.Kit.Tuning", Tellwick::Kit::Core::SingletonAsset<Tuning>)
 public:
  std::int32_t lives = 3;
  Engine::NullableString title;
};

// The class name and field names written here must match those FromBinaryObject asks for, or a
// saved asset can't be read back.
Engine::BinaryObject ToBinaryObject(const Tuning& asset) {
  return {"Probes.Kit.Tuning", "", {{"lives", asset.lives}, {"title", asset.title}}};
}

// Stops at the first mismatch, so on false the asset may be partly filled: with "title" absent,
// lives has already been overwritten.
bool FromBinaryObject(const Engine::BinaryObject& object, Tuning& asset) {
  return object.className == "Probes.Kit.Tuning" && object.TryGet("lives", asset.lives) &&
         object.TryGet("title", asset.title);
}

}  // namespace Probes

namespace Tellwick::Kit::Core {
namespace {

namespace fs = std::filesystem;
using Probes::Tuning;

class SingletonAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::BuildSettings::SetCurrent(GalewayTesting::TestSettings(
        GalewayTesting::kTestKey, GalewayTesting::kTestIv, "Probes, Version=0.0.0.0"));
  }
  // The settings are static state, so they would otherwise carry over into the next test.
  void TearDown() override { Engine::BuildSettings::SetCurrent(std::nullopt); }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  GalewayTesting::TempDir _tmp{"singleton_asset"};
  // Has to follow _tmp, whose root it reads during construction.
  fs::path _dir = _tmp.Root();
};

TEST_F(SingletonAssetTest, LazyInstanceMakesOneAssetAndReplacesADestroyedOne) {
  Tuning* first = Tuning::LazyInstance();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, Tuning::Instance());
  EXPECT_EQ(first, Tuning::LazyInstance());
  EXPECT_EQ(3, first->lives);

  // The reference turns empty when its asset is destroyed. The two pointers are not compared,
  // since the allocator may reuse the address.
  Engine::Ref<Tuning> gone = first;
  Engine::DestroyImmediate(first);
  // Instance also creates a new asset here, with no LazyInstance call in between.
  Tuning* second = Tuning::Instance();
  ASSERT_NE(nullptr, second);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(second->IsAlive());
  runtime.RunFrame(1 / 60.f);
  EXPECT_EQ(second, Tuning::Instance());
  EXPECT_EQ(second, Tuning::LazyInstance());
}

TEST_F(SingletonAssetTest, StoringAnotherInstanceDestroysThePreviousOne) {
  Engine::Ref<Tuning> previous = Tuning::LazyInstance();
  Tuning::Instance(previous.Get());  // the same value: kept
  runtime.RunFrame(1 / 60.f);
  EXPECT_TRUE(previous);

  // Ownership passes to the shared slot, so the raw pointer is kept for the comparison below.
  auto replacement = std::make_unique<Tuning>();
  Tuning* raw = replacement.get();
  Tuning::Instance(std::move(replacement));
  // The old asset is checked after a frame, which leaves room for a destruction that is deferred
  // to the frame's end.
  runtime.RunFrame(1 / 60.f);
  EXPECT_FALSE(previous);
  EXPECT_EQ(raw, Tuning::Instance());
}

TEST_F(SingletonAssetTest, WritesEncryptedAndReadsBackAFreshAsset) {
  Tuning* tuning = Tuning::LazyInstance();
  tuning->lives = 7;
  tuning->title = "hard";
  tuning->Write(_dir.string(), "tuning.sav");

  std::ifstream in(_dir / "tuning.sav", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // An empty file would pass the search below without proving anything.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(std::string::npos, bytes.find("Probes.Kit.Tuning"));  // not stored in the clear

  std::unique_ptr<Tuning> read = Tuning::Read(_dir.string(), "tuning.sav");
  ASSERT_NE(nullptr, read);
  EXPECT_NE(tuning, read.get());
  EXPECT_EQ(7, read->lives);
  EXPECT_EQ(Engine::NullableString("hard"), read->title);
  EXPECT_EQ(tuning, Tuning::Instance());  // reading does not replace the instance
}

TEST_F(SingletonAssetTest, ReadingAMissingOrForeignFileGivesNothing) {
  EXPECT_EQ(nullptr, Tuning::Read(_dir.string(), "missing.sav"));
  // The temporary stream closes at the end of this statement, so the text is on disk before Read
  // opens the file.
  std::ofstream(_dir / "junk.sav") << "not a cipher text";
  EXPECT_EQ(nullptr, Tuning::Read(_dir.string(), "junk.sav"));
  EXPECT_TRUE(log.Contains("Failed to read file '" + (_dir / "junk.sav").string() + "'."));
}

}  // namespace
}  // namespace Tellwick::Kit::Core
