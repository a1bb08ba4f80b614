/*
 * Checks loads that are spread over frames. LoadAsync returns an operation at once, the runtime's
 * frames move it on, and completed fires when it is done; WaitForCompletion finishes it on the
 * spot instead. The tests count completions and references to see that neither way finishes a load
 * twice, and take away the store or the runtime while a load is pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_fixture.h"
#include "platform/log/log_sinks.h"

namespace AssetTests {
namespace {

using Engine::AssetLoadOperation;

class AsyncLoadTest : public AssetFolderTest {
 protected:
  void SetUp() override {
    AssetFolderTest::SetUp();
    Write("levels/a.json", R"({"type": "Tests.Assets.Level", "fields": {"number": 7}})");
  }
};

TEST_F(AsyncLoadTest, ALoadCompletesOverFramesAndTakesOneCount) {
  auto op = _store->LoadAsync<Level>("levels/a.json");
  int completions = 0;
  op->completed.Add([&](AssetLoadOperation& done) {
    ++completions;
    EXPECT_EQ(op.get(), &done);
    EXPECT_TRUE(done.IsDone());
  });
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(0.0f, op->Progress());
  EXPECT_EQ(nullptr, op->Result());
  EXPECT_EQ(nullptr, _store->Find("levels/a.json")) << "nothing is loaded inside the call";

  Frame();
  EXPECT_FALSE(op->IsDone());
  // A load of a new asset takes two frames: progress goes from 0 to 0.5 in the first and to 1 in
  // the second, and only then does completed fire.
  EXPECT_EQ(0.5f, op->Progress());
  EXPECT_EQ(0, completions);

  Frame();
  ASSERT_TRUE(op->IsDone());
  EXPECT_EQ(1.0f, op->Progress());
  EXPECT_EQ(1, completions);
  auto* level = op->ResultAs<Level>();
  ASSERT_TRUE(level);
  EXPECT_EQ(7, level->number);
  EXPECT_EQ(1, _store->ReferenceCount(level));
  EXPECT_EQ(level, op->WaitForCompletion()) << "waiting on a done load changes nothing";

  Frame();
  EXPECT_EQ(1, completions);
}

TEST_F(AsyncLoadTest, WaitingFinishesALoadAtOnce) {
  auto op = _store->LoadAsync<Level>("levels/a.json");
  int completions = 0;
  op->completed.Add([&](AssetLoadOperation&) { ++completions; });
  auto* level = static_cast<Level*>(op->WaitForCompletion());
  ASSERT_TRUE(level);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(7, level->number);
  EXPECT_EQ(1, completions);
  // Two frames are what the whole load would have taken, so a leftover step of it would show up
  // here.
  Frame();
  Frame();
  EXPECT_EQ(1, completions) << "the frames do not finish it a second time";
  EXPECT_EQ(1, _store->ReferenceCount(level));
}

TEST_F(AsyncLoadTest, LoadsOfOneAddressShareTheAssetAndEachTakesACount) {
  auto first = _store->LoadAsync<Level>("levels/a.json");
  // Started before the first is done and under another spelling of the address; the two still end
  // with one asset and a count of 2.
  auto second = _store->LoadAsync<Level>("levels/./a.json");
  Frame();
  Frame();
  ASSERT_TRUE(first->IsDone() && second->IsDone());
  EXPECT_EQ(first->Result(), second->Result());
  EXPECT_EQ(2, _store->ReferenceCount(first->Result()));

  // A load of something loaded already is done at the end of the frame it started in.
  auto third = _store->LoadAsync<Level>("levels/a.json");
  Frame();
  EXPECT_TRUE(third->IsDone());
  EXPECT_EQ(first->Result(), third->Result());
  EXPECT_EQ(3, _store->ReferenceCount(first->Result()));
}

TEST_F(AsyncLoadTest, AFailedLoadIsDoneWithAnErrorAndNoResult) {
  struct Case {
    const char* address;
    const char* mentions;
  };
  Write("levels/broken.json", "{");
  for (Case c : {Case{"levels/none.json", "there is no file"},
                 Case{"levels/broken.json", "not a data asset file"}, Case{"", "the address is empty"}}) {
    SCOPED_TRACE(c.address);
    Engine::CaptureLogSink log;
    // Even an empty address gives an operation, so callers learn of a failure in one place, when
    // it is done.
    auto op = _store->LoadAsync<Level>(c.address);
    int completions = 0;
    op->completed.Add([&](AssetLoadOperation&) { ++completions; });
    // One frame more than a successful load needs, so a second completion would be counted.
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(1, completions);
    EXPECT_EQ(nullptr, op->Result());
    EXPECT_NE(std::string::npos, op->Error().find(c.mentions)) << op->Error();
    std::vector<std::string> errors = log.Messages(Engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(std::string::npos,
              errors.back().find("Asset '" + std::string(c.address) + "' could not be loaded"));
  }
}

TEST_F(AsyncLoadTest, ALoadOutlivingItsStoreFailsInsteadOfDangling) {
  auto op = _store->LoadAsync<Level>("levels/a.json");
  // The load is still pending when its store goes; op keeps the operation alive, and waiting on it
  // has to end with an error and no result.
  _store.reset();
  EXPECT_EQ(nullptr, op->WaitForCompletion());
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Error().empty());
  // The runtime outlives the store, so a frame must also pass without reaching for it.
  Frame();
}

TEST_F(AsyncLoadTest, LoadsStillCompleteInARuntimeMadeAfterAnEarlierOneWentAway) {
  auto op = _store->LoadAsync<Level>("levels/a.json");
  // The runtime that was to drive it goes before its first frame ran.
  _runtime.reset();
  _runtime = std::make_unique<Engine::Runtime>();
  // The store made under the first runtime is still in use. Both this load and the one begun
  // before the change have to complete in the frames of the new runtime.
  auto next = _store->LoadAsync<Level>("levels/a.json");
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(next->IsDone());
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(next->Result());
}

}  // namespace
}  // namespace AssetTests
