// The older kit's pools of templates named by asset address.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/core/pool/pool_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "support/temp_dir.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::SceneObject;

// Each test gets its own temporary asset folder, runtime and store, so reference counts begin at
// zero. The raw pointers that the tests hold belong to the runtime's scene and are not deleted by
// hand.
class PoolByAddressTest : public ::testing::Test {
 protected:
  static constexpr const char* kCrown = "templates/crown.json";

  PoolByAddressTest() : root(MakeRoot(tmp.Root())), store(root.string()) {}

  // Runs while root is being initialized, so both files are on disk before the store is
  // constructed on the folder. Each temporary stream closes at the end of its statement, which
  // flushes the text.
  static std::filesystem::path MakeRoot(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "templates" / "crown.json") << R"({ "objects": [ { "name": "Crown" } ] })";
    std::ofstream(dir / "catalogue.json") << R"({ "aliases": { "Leader Crown": "templates/crown.json" } })";
    return dir;
  }

  int CrownCount() { return store.ReferenceCount(store.Find(kCrown)); }

  // Members are built in declaration order: tmp has to come before root, which writes into it, and
  // root before store.
  GalewayTesting::TempDir tmp{"kit_pool"};
  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  std::filesystem::path root;
  Engine::AssetStore store;
};

// The alias and the untidy path must both resolve to the first pool. One log entry and a count of
// 1 show that no second pool or reference was made along the way.
TEST_F(PoolByAddressTest, AddressesNamingTheSameAssetShareOnePool) {
  PoolManager* manager = PoolManager::Instance();
  Pool* pool = manager->GetPool(kCrown);
  ASSERT_NE(nullptr, pool);
  ASSERT_NE(nullptr, pool->Template());
  EXPECT_EQ("Crown", pool->Template()->GetName());
  EXPECT_EQ(pool, manager->GetPool("Leader Crown"));
  EXPECT_EQ(pool, manager->GetPool("./templates//crown.json"));
  EXPECT_EQ(1u, log.Count("Created pool for object templates/crown.json"));
  EXPECT_EQ(1, CrownCount());

  SceneObject* clone = manager->Get("Leader Crown");
  ASSERT_NE(nullptr, clone);
  EXPECT_EQ("Crown(Clone) 0", clone->GetName());
  EXPECT_TRUE(clone->IsActiveSelf());
}

// Unlike GetPool, Add with an address does not look for an existing pool. Both pools hold their
// own reference, hence the count of 2.
TEST_F(PoolByAddressTest, AddByAddressAlwaysMakesANewPool) {
  PoolManager* manager = PoolManager::Instance();
  Pool* first = manager->Add(kCrown, 2, 1);
  Pool* second = manager->Add(kCrown, 0, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(2u, manager->Pools().size());
  EXPECT_EQ(2, first->MaxCount());
  EXPECT_EQ(1u, first->poolElements.size());
  EXPECT_EQ(2, CrownCount());
}

// Dispose gives the reference back at once, so Find is already null before the frame runs.
TEST_F(PoolByAddressTest, DisposingThePoolReleasesItsTemplate) {
  Pool* pool = SceneObject::Create("pools")->AddComponent<Pool>()->Initialize(kCrown, 2);
  ASSERT_EQ(2u, pool->poolElements.size());
  EXPECT_EQ(1, CrownCount());
  pool->Dispose();
  EXPECT_EQ(nullptr, store.Find(kCrown));
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(0u, log.Messages(Engine::LogLevel::Warning).size());
}

// Destroy takes effect at the end of the frame, so the release is checked after RunFrame.
TEST_F(PoolByAddressTest, DestroyingThePoolObjectReleasesItsTemplateOnce) {
  SceneObject* holder = SceneObject::Create("pools");
  holder->AddComponent<Pool>()->Initialize(kCrown);
  Engine::Destroy(holder);
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(nullptr, store.Find(kCrown));
  EXPECT_EQ(0u, log.Messages(Engine::LogLevel::Warning).size());
}

TEST_F(PoolByAddressTest, PlacedPoolLoadsItsTemplateAtCreation) {
  SceneObject* holder = SceneObject::Create("pools");
  // Keeping the holder inactive delays the pool's creation until the address and limit are set.
  holder->SetActive(false);
  auto* pool = holder->AddComponent<Pool>();
  pool->assetAddress = "Leader Crown";
  pool->maxCount = 2;
  holder->SetActive(true);
  ASSERT_NE(nullptr, pool->Template());
  EXPECT_EQ(1, CrownCount());
  EXPECT_EQ("Crown(Clone) 0", pool->Get()->GetName());
}

// ReleaseAll takes the template away behind the pool's back. Get loads it again and takes one new
// reference.
TEST_F(PoolByAddressTest, MissingTemplateIsReloadedAtGetWithAWarning) {
  Pool* pool = SceneObject::Create("pools")->AddComponent<Pool>()->Initialize(kCrown);
  store.ReleaseAll();
  ASSERT_EQ(nullptr, pool->Template());
  runtime.RunFrame(1.0f / 60.0f);  // housekeeping without a template does nothing
  EXPECT_EQ(0u, log.Messages(Engine::LogLevel::Warning).size());

  SceneObject* clone = pool->Get();
  ASSERT_NE(nullptr, clone);
  ASSERT_NE(nullptr, pool->Template());
  EXPECT_EQ(1u, log.Messages(Engine::LogLevel::Warning).size());
  EXPECT_EQ(1, CrownCount());
}

// The pool itself is still created and registered; just its clones are missing. The last frame
// runs housekeeping on a pool that has no template.
TEST_F(PoolByAddressTest, AnAddressThatDoesNotLoadGivesNoClones) {
  PoolManager* manager = PoolManager::Instance();
  Pool* pool = manager->GetPool("templates/none.json");
  ASSERT_NE(nullptr, pool);
  EXPECT_EQ(nullptr, pool->Template());
  EXPECT_EQ(nullptr, manager->Get("templates/none.json"));
  EXPECT_TRUE(pool->poolElements.empty());
  runtime.RunFrame(1.0f / 60.0f);
}

}  // namespace
}  // namespace Tellwick::Kit::Core
