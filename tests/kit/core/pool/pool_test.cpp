// Behaviour shared by both kit generations' pools and registries, run against each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/pool/mossbank/pool_manager.h"
#include "kit/core/pool/pool_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log_sinks.h"

namespace {

using Engine::SceneObject;

// Gives both kits' types the same three names, so one fixture and one set of test bodies can be
// compiled against either.
struct OlderKit {
  using Pool = Tellwick::Kit::Core::Pool;
  using Element = Tellwick::Kit::Core::PoolElement;
  using Manager = Tellwick::Kit::Core::PoolManager;
};
struct NewerKit {
  using Pool = Mossbank::Kit::Core::Pool;
  using Element = Mossbank::Kit::Core::PoolElement;
  using Manager = Mossbank::Kit::Core::PoolManager;
};

// Global because the probes are created by the pool and cannot be handed a counter. SetUp resets
// it, since it would otherwise carry over from one test to the next.
int g_created = 0;

// Counts creation hooks, to see when clones come alive.
class CloneProbe : public Engine::Behaviour {
  ENGINE_OBJECT(CloneProbe, "Probes.Kit.CloneProbe", Engine::Behaviour)
 public:
  void OnCreate() override {
    Behaviour::OnCreate();
    ++g_created;
  }
};

// Placed on the template's child and not on its root, which lets a test tell a lookup on the root
// from a search of the whole clone.
class ChildMarker : public Engine::Behaviour {
  ENGINE_OBJECT(ChildMarker, "Probes.Kit.ChildMarker", Engine::Behaviour)
};

// Builds the same scene for both kits: a template with one child, and an empty pool on an active
// object. The scene objects are owned by the runtime, so the raw pointers are valid as long as the
// fixture lives. Test bodies reach members through this-> because the base class depends on the
// kit type.
template <class Kit>
class PoolTest : public ::testing::Test {
 protected:
  using Pool = typename Kit::Pool;
  using Element = typename Kit::Element;
  using Manager = typename Kit::Manager;

  void SetUp() override {
    g_created = 0;
    // Templates sit under an inactive holder so their own hooks never run.
    templates = SceneObject::Create("templates");
    templates->SetActive(false);
    crown = SceneObject::Create("Crown", templates->GetTransform());
    crown->AddComponent<CloneProbe>();
    SceneObject::Create("Jewel", crown->GetTransform())->AddComponent<ChildMarker>();
    // This pool is made directly and not through a registry, so a Manager created later in a test
    // does not know it until it is added.
    pool = SceneObject::Create("pools")->AddComponent<Pool>();
    pool->Initialize(crown);
  }

  void Frame() { runtime.RunFrame(1.0f / 60.0f); }
  Element* ElementOf(SceneObject* object) { return object->GetComponent<Element>(); }
  // Both conditions matter. A clone handed out inactive is inactive yet still reserved, and one
  // whose parent was deactivated has lost its reservation while its own active flag is still set.
  bool IsFree(SceneObject* object) { return !ElementOf(object)->reserved && !object->IsActiveSelf(); }
  bool UnderPool(SceneObject* object) { return object->GetTransform()->GetParent() == pool->GetTransform(); }
  // Looks at scene roots in every loaded scene, so an object of that name lower in a hierarchy is
  // not counted.
  int CountRootsNamed(const std::string& name) {
    int count = 0;
    for (const auto& scene : runtime.Scenes())
      for (SceneObject* root : scene->Roots())
        if (root->GetName() == name) ++count;
    return count;
  }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  SceneObject* templates = nullptr;
  SceneObject* crown = nullptr;
  Pool* pool = nullptr;
};

using Kits = ::testing::Types<OlderKit, NewerKit>;
// Every TYPED_TEST below runs twice, once with each kit's types.
TYPED_TEST_SUITE(PoolTest, Kits);

// The number comes from idCounter, which starts at 0 and grows with each clone, so after clones 0
// and 1 it stands at 2.
TYPED_TEST(PoolTest, ClonesAreNumberedAfterTheEngineCloneNameAndHandedOutActive) {
  SceneObject* first = this->pool->Get();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ("Crown(Clone) 0", first->GetName());
  EXPECT_TRUE(first->IsActiveSelf());
  EXPECT_TRUE(this->ElementOf(first)->reserved);
  EXPECT_EQ(this->pool, this->ElementOf(first)->pool.Get());
  EXPECT_TRUE(this->UnderPool(first));

  SceneObject* second = this->pool->Get();
  EXPECT_EQ("Crown(Clone) 1", second->GetName());
  EXPECT_EQ(2u, this->pool->poolElements.size());
  EXPECT_EQ(2, this->pool->idCounter);
}

// The second clone stays in use, so the third request can be met without growing only by taking
// the first one again.
TYPED_TEST(PoolTest, DeactivatedCloneIsHandedOutAgain) {
  SceneObject* first = this->pool->Get();
  this->pool->Get();
  first->SetActive(false);
  EXPECT_TRUE(this->IsFree(first));
  EXPECT_EQ(first, this->pool->Get());
  EXPECT_EQ(2u, this->pool->poolElements.size());
}

// Filled clones are kept inactive, so their creation hooks have not run. Get(false) reserves one
// and still leaves it asleep. The next Get has to pick another and wakes it, which makes exactly
// one creation.
TYPED_TEST(PoolTest, ClonesComeAliveOnlyWhenFirstHandedOutActive) {
  this->pool->Fill(3);
  EXPECT_EQ(0, g_created);
  ASSERT_EQ(3u, this->pool->poolElements.size());
  for (const auto& element : this->pool->poolElements) {
    EXPECT_TRUE(this->IsFree(element->GetSceneObject()));
    EXPECT_TRUE(this->UnderPool(element->GetSceneObject()));
  }
  this->pool->Get(false);
  EXPECT_EQ(0, g_created);
  this->pool->Get();
  EXPECT_EQ(1, g_created);
}

// The limit does not hold Fill back: with maxCount 2, Fill(4) still gives 4 clones. Amounts are
// totals, not additions. The other pool holds 3 after Fill(), and initializing it again with 5
// brings it to 5, not 8, although its limit is 3.
TYPED_TEST(PoolTest, FillIgnoresMaxCountAndFillWithoutAmountFillsToIt) {
  this->pool->maxCount = 2;
  this->pool->Fill(4);
  EXPECT_EQ(4u, this->pool->poolElements.size());

  auto* other = SceneObject::Create("other")->AddComponent<typename TestFixture::Pool>();
  other->Initialize(this->crown, 0, 3);
  other->Fill();
  EXPECT_EQ(3u, other->poolElements.size());
  other->Initialize(this->crown, 5, 3);
  EXPECT_EQ(5u, other->poolElements.size());
}

// One request made while two clones are in use. A maxCount of 0 means no limit, so recycling never
// sets in there.
struct RecycleCase {
  const char* name;
  int maxCount;
  bool recycle;
  bool expectOldest;  // else a new clone
};

class RecycleCases : public ::testing::TestWithParam<RecycleCase> {};

// Two clones in use; the second was requested longest ago although it is later in the list.
template <class Kit>
void CheckRecycle(const RecycleCase& c) {
  Engine::Runtime runtime;
  SceneObject* holder = SceneObject::Create("templates");
  holder->SetActive(false);
  SceneObject* crown = SceneObject::Create("Crown", holder->GetTransform());
  auto* pool = SceneObject::Create("pools")->AddComponent<typename Kit::Pool>();
  pool->Initialize(crown, 0, c.maxCount);

  // These plain requests do not recycle. With a limit of 1 the second one still makes a new clone,
  // which is how the above-limit case gets its two clones.
  SceneObject* a = pool->Get();
  runtime.RunFrame(0.1f);
  SceneObject* b = pool->Get();
  runtime.RunFrame(0.1f);
  // Freeing a and requesting it again moves its request time past b's. The order of age is then b,
  // a, while the list order is a, b, so a pool that simply took the first element would fail.
  a->SetActive(false);
  ASSERT_EQ(a, pool->Get());
  runtime.RunFrame(0.1f);

  // Both clones are reserved here, so the pool must either take one back or grow to three.
  SceneObject* chosen = pool->Get(true, c.recycle);
  if (c.expectOldest) {
    EXPECT_EQ(b, chosen);
    EXPECT_EQ(2u, pool->poolElements.size());
    // The request time has to be renewed on recycling, or the same clone would remain the oldest
    // and be taken again by the next request.
    EXPECT_FLOAT_EQ(Engine::Time::GameTime(), chosen->GetComponent<typename Kit::Element>()->lastRequestTime);
  } else {
    EXPECT_NE(a, chosen);
    EXPECT_NE(b, chosen);
    EXPECT_EQ(3u, pool->poolElements.size());
  }
}

// A test suite cannot be parameterized by value and by type at once, so the shared body is a
// function template and each kit gets its own TEST_P.
TEST_P(RecycleCases, OlderKit) { CheckRecycle<OlderKit>(GetParam()); }
TEST_P(RecycleCases, NewerKit) { CheckRecycle<NewerKit>(GetParam()); }

// With two clones in use, limits of 2 and 1 are reached and the oldest is reused if recycling is
// asked for. Limits of 3 and 0 are not reached, so the pool grows even with recycling on.
INSTANTIATE_TEST_SUITE_P(PoolRecycling, RecycleCases,
                         ::testing::Values(RecycleCase{"AtLimitRecyclesOldest", 2, true, true},
                                           RecycleCase{"AboveLimitRecyclesOldest", 1, true, true},
                                           RecycleCase{"AtLimitWithoutRecycleGrows", 2, false, false},
                                           RecycleCase{"NoLimitGrows", 0, true, false},
                                           RecycleCase{"BelowLimitGrows", 3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Return happens in two stages. Deactivating the parent ends the reservation at once, while moving
// the clone back under the pool and switching off its own active flag wait for the frame's
// housekeeping.
TYPED_TEST(PoolTest, CloneLeftUnderADeactivatedParentIsBackAndFreeAfterTheFrame) {
  SceneObject* user = SceneObject::Create("user");
  SceneObject* clone = this->pool->Get();
  clone->GetTransform()->SetParent(user->GetTransform(), false);
  this->Frame();
  EXPECT_EQ(user->GetTransform(), clone->GetTransform()->GetParent());  // in use: left alone

  user->SetActive(false);
  EXPECT_FALSE(this->ElementOf(clone)->reserved);
  EXPECT_FALSE(this->UnderPool(clone));  // not before the frame's housekeeping
  this->Frame();
  EXPECT_TRUE(this->UnderPool(clone));
  EXPECT_TRUE(this->IsFree(clone));
  EXPECT_EQ(clone, this->pool->Get());
  // Checks the hierarchy and not just the clone's own flag: a clone still below the deactivated
  // user would be active itself but not visible as active.
  EXPECT_TRUE(clone->IsActiveInHierarchy());
}

// A reservation ends when a clone goes from active to inactive. One handed out inactive has not
// made that change, so it stays reserved even after housekeeping moves it home, and the next Get
// must supply a different clone.
TYPED_TEST(PoolTest, CloneHandedOutInactiveStaysReservedUntilItHasBeenActive) {
  SceneObject* user = SceneObject::Create("user");
  SceneObject* clone = this->pool->Get(false);
  EXPECT_FALSE(clone->IsActiveSelf());
  clone->GetTransform()->SetParent(user->GetTransform(), false);
  this->Frame();
  EXPECT_TRUE(this->UnderPool(clone));  // pulled back, but still in use
  EXPECT_TRUE(this->ElementOf(clone)->reserved);
  EXPECT_NE(clone, this->pool->Get());

  // Switching on and off again supplies the missing change, which frees the clone immediately,
  // without a frame in between.
  clone->SetActive(true);
  clone->SetActive(false);
  EXPECT_TRUE(this->IsFree(clone));
}

// The first frame ends with the destruction, the second lets housekeeping find the gap, and the
// third shows that the warning is not repeated once the element has been dropped.
TYPED_TEST(PoolTest, CloneDestroyedFromOutsideIsReportedOnceAndDropped) {
  SceneObject* kept = this->pool->Get();
  SceneObject* doomed = this->pool->Get();
  Engine::Destroy(doomed);
  this->Frame();  // destroyed at the end of this frame
  this->Frame();
  this->Frame();
  EXPECT_EQ(1u, this->log.Count("Missing object in pool Crown!"));
  ASSERT_EQ(1u, this->pool->poolElements.size());
  EXPECT_EQ(kept, this->pool->poolElements[0]->GetSceneObject());
}

// Three clones end up in different places: one under the pool, one active in the level, and one
// inactive in the level. Unloading the level takes down just the active one, so three elements
// become two and no warning is logged.
TYPED_TEST(PoolTest, ClonesUnloadedWithTheirSceneAreForgottenQuietly) {
  Engine::Scene* level = this->runtime.CreateScene("Level");
  SceneObject* track = SceneObject::Create("Track", level);
  SceneObject* kept = this->pool->Get();
  SceneObject* placed = this->pool->Get();
  placed->GetTransform()->SetParent(track->GetTransform(), true);
  SceneObject* inactiveUser = this->pool->Get();
  inactiveUser->GetTransform()->SetParent(track->GetTransform(), true);
  inactiveUser->SetActive(false);
  // This frame must come before the unload. Without it the inactive clone would still be below
  // Track and would go down with the level.
  this->Frame();  // housekeeping takes the inactive one home; the placed one stays in the level

  this->runtime.UnloadSceneNow(level);
  this->Frame();
  this->Frame();
  EXPECT_EQ(0u, this->log.Count("Missing object in pool Crown!"));
  ASSERT_EQ(2u, this->pool->poolElements.size());
  EXPECT_EQ(kept, this->pool->poolElements[0]->GetSceneObject());
  EXPECT_EQ(inactiveUser, this->pool->poolElements[1]->GetSceneObject());

  // A clone destroyed by code while its scene stays is still a fault worth the warning.
  Engine::Destroy(kept);
  this->Frame();
  this->Frame();
  EXPECT_EQ(1u, this->log.Count("Missing object in pool Crown!"));
}

// DestroyImmediate leaves no frame for housekeeping, so Get itself meets the dead element. The
// counter is not turned back: numbers 0 and 1 are used up, so the replacement is number 2 while
// the list again holds two elements.
TYPED_TEST(PoolTest, GetDropsDestroyedClonesSilently) {
  SceneObject* doomed = this->pool->Get();
  this->pool->Get();
  Engine::DestroyImmediate(doomed);
  SceneObject* next = this->pool->Get();
  EXPECT_EQ("Crown(Clone) 2", next->GetName());
  EXPECT_EQ(2u, this->pool->poolElements.size());
  EXPECT_EQ(0u, this->log.Messages(Engine::LogLevel::Warning).size());
}

// The foreign clone comes from the same template, so ownership has to be decided by the pool
// recorded on the element and not by the template. The plain object has no element at all. Both
// must be left untouched and active.
TYPED_TEST(PoolTest, ReturnTakesBackOnlyThisPoolsClones) {
  SceneObject* user = SceneObject::Create("user");
  SceneObject* clone = this->pool->Get();
  clone->GetTransform()->SetParent(user->GetTransform(), false);
  auto* otherPool = SceneObject::Create("other")->AddComponent<typename TestFixture::Pool>();
  otherPool->Initialize(this->crown);
  SceneObject* foreign = otherPool->Get();
  SceneObject* plain = SceneObject::Create("plain");

  this->pool->Return(clone);
  this->pool->Return(foreign);
  this->pool->Return(plain);
  EXPECT_TRUE(this->UnderPool(clone));
  EXPECT_TRUE(this->IsFree(clone));
  EXPECT_TRUE(foreign->IsActiveSelf());
  EXPECT_TRUE(plain->IsActiveSelf());
}

// A single hand-out finds the marker on the child, while the list form checks the root alone and
// leaves a null in each place, so the result keeps the requested length. Clones behind those nulls
// are still reserved: 1 + 1 + 2 + 2 requests give 6 elements.
TYPED_TEST(PoolTest, ComponentFormsLookBelowTheRootOnlyForASingleHandOut) {
  EXPECT_NE(nullptr, this->pool->template Get<ChildMarker>());
  EXPECT_NE(nullptr, this->pool->template Get<CloneProbe>());
  std::vector<ChildMarker*> markers = this->pool->template Get<ChildMarker>(2);
  EXPECT_EQ((std::vector<ChildMarker*>{nullptr, nullptr}), markers);
  std::vector<CloneProbe*> probes = this->pool->template Get<CloneProbe>(2);
  ASSERT_EQ(2u, probes.size());
  EXPECT_NE(nullptr, probes[0]);
  EXPECT_NE(probes[0], probes[1]);
  EXPECT_EQ(6u, this->pool->poolElements.size());
}

// The element list is empty straight after Clear, but the objects themselves go at the end of the
// frame. That holds for the clone parented under user as well as for those under the pool.
TYPED_TEST(PoolTest, ClearDestroysClonesWhereverTheyAre) {
  SceneObject* user = SceneObject::Create("user");
  SceneObject* clone = this->pool->Get();
  clone->GetTransform()->SetParent(user->GetTransform(), false);
  this->pool->Fill(3);
  // A Ref turns false once its object is destroyed; the raw pointer could not be tested after
  // that.
  Engine::Ref<SceneObject> watched(clone);
  this->pool->Clear();
  EXPECT_TRUE(this->pool->poolElements.empty());
  this->Frame();
  EXPECT_FALSE(watched);
  EXPECT_EQ(0, this->pool->GetTransform()->GetChildCount() - 1);  // only the inactive holder is left
}

// Asking twice must give the same object. The root count confirms that the second call did not
// quietly add another registry.
TYPED_TEST(PoolTest, InstanceCreatesOneRegistryPerKitOnDemand) {
  using Manager = typename TestFixture::Manager;
  Manager* manager = Manager::Instance();
  ASSERT_NE(nullptr, manager);
  EXPECT_EQ("POOL MANAGER", manager->GetSceneObject()->GetName());
  EXPECT_EQ("main", manager->key);
  EXPECT_EQ(manager, Manager::Instance());
  EXPECT_EQ(1, this->CountRootsNamed("POOL MANAGER"));
}

// Both registries sit in one runtime and use the same object name, yet each kit has to find its
// own type and not the other's.
TEST(PoolManagerKits, EachKitHasItsOwnRegistry) {
  Engine::Runtime runtime;
  auto* older = Tellwick::Kit::Core::PoolManager::Instance();
  auto* newer = Mossbank::Kit::Core::PoolManager::Instance();
  ASSERT_NE(nullptr, older);
  ASSERT_NE(nullptr, newer);
  EXPECT_NE(older->GetSceneObject(), newer->GetSceneObject());
  EXPECT_EQ(older, Tellwick::Kit::Core::PoolManager::Instance());
}

// The placed object has a different name, so finding no root called POOL MANAGER proves that
// Instance created nothing.
TYPED_TEST(PoolTest, InstanceFindsARegistryAlreadyInTheScene) {
  using Manager = typename TestFixture::Manager;
  auto* placed = SceneObject::Create("placed")->AddComponent<Manager>();
  placed->initializeAsActive = false;
  // A registry from an earlier test is gone with its runtime; this one is found.
  EXPECT_EQ(placed, Manager::Instance());
  EXPECT_EQ(0, this->CountRootsNamed("POOL MANAGER"));
}

// The fixture's pool already uses this template, but it is not registered, so the registry makes
// its own. That pool is a component on the registry's object and is found again by its template,
// with one log entry however often it is requested.
TYPED_TEST(PoolTest, GetPoolCreatesAPoolOncePerTemplate) {
  using Manager = typename TestFixture::Manager;
  Manager* manager = Manager::Instance();
  auto* first = manager->GetPool(this->crown);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(manager->GetSceneObject(), first->GetSceneObject());
  EXPECT_EQ(this->crown, first->Template());
  EXPECT_EQ(first, manager->GetPool(this->crown));
  EXPECT_EQ(1u, this->log.Count("Created pool for object Crown"));
  EXPECT_EQ(1u, manager->Pools().size());

  SceneObject* handedOut = manager->Get(this->crown);
  ASSERT_NE(nullptr, handedOut);
  EXPECT_TRUE(handedOut->IsActiveSelf());
  EXPECT_FALSE(manager->Get(this->crown, false)->IsActiveSelf());
  EXPECT_EQ(1u, this->log.Count("Created pool for object Crown"));
}

// The numbers are the limit and then the fill amount. The second call raises the limit from 2 to 4
// and fills up to 3 clones in total, not 1 + 3. Adding a finished pool twice registers it once, so
// the registry ends with two pools.
TYPED_TEST(PoolTest, AddOnAKnownTemplateResizesAndFillsThatPool) {
  using Manager = typename TestFixture::Manager;
  Manager* manager = Manager::Instance();
  auto* pool = manager->Add(this->crown, 2, 1);
  ASSERT_NE(nullptr, pool);
  EXPECT_EQ(1u, pool->poolElements.size());
  EXPECT_EQ(pool, manager->Add(this->crown, 4, 3));
  EXPECT_EQ(4, pool->MaxCount());
  EXPECT_EQ(3u, pool->poolElements.size());
  // The cast selects the template overload; a bare nullptr would also fit the overload that takes
  // a pool.
  EXPECT_EQ(nullptr, manager->Add(static_cast<SceneObject*>(nullptr), 1, 1));
  EXPECT_EQ(this->pool, manager->Add(this->pool));
  EXPECT_EQ(this->pool, manager->Add(this->pool));
  EXPECT_EQ(2u, manager->Pools().size());
}

// The root stays inactive until all components and fields are in place, so initialization sees the
// finished hierarchy. Pools are collected from the root downwards and filled to their limits, here
// 2 and 3.
TYPED_TEST(PoolTest, RegistryCollectsAndFillsThePoolsBelowItAtInitialization) {
  using Manager = typename TestFixture::Manager;
  using Pool = typename TestFixture::Pool;
  SceneObject* root = SceneObject::Create("registry");
  root->SetActive(false);
  auto* manager = root->AddComponent<Manager>();
  auto* own = root->AddComponent<Pool>();
  own->template_ = this->crown;
  own->maxCount = 2;
  auto* below = SceneObject::Create("below", root->GetTransform())->AddComponent<Pool>();
  below->template_ = this->crown;
  below->maxCount = 3;
  // This pool's object is inactive even after the root is switched on, so the registry leaves it
  // out.
  SceneObject* hidden = SceneObject::Create("hidden", root->GetTransform());
  hidden->SetActive(false);
  hidden->AddComponent<Pool>()->template_ = this->crown;

  root->SetActive(true);
  ASSERT_EQ(2u, manager->Pools().size());
  EXPECT_EQ(own, manager->Pools()[0].Get());
  EXPECT_EQ(below, manager->Pools()[1].Get());
  EXPECT_EQ(2u, own->poolElements.size());
  EXPECT_EQ(3u, below->poolElements.size());
  EXPECT_EQ(manager, Manager::Instance());
}

// Clear has to reach clones that were moved away from their pool. The registry stays usable
// afterwards: the next Get builds a new pool, which gives Dispose something to destroy along with
// the registry itself.
TYPED_TEST(PoolTest, RegistryClearAndDisposeDestroyPoolsAndClones) {
  using Manager = typename TestFixture::Manager;
  Manager* manager = Manager::Instance();
  SceneObject* user = SceneObject::Create("user");
  SceneObject* clone = manager->Get(this->crown);
  clone->GetTransform()->SetParent(user->GetTransform(), false);
  Engine::Ref<SceneObject> watchedClone(clone);
  Engine::Ref<typename TestFixture::Pool> watchedPool(manager->GetPool(this->crown));
  manager->Clear();
  EXPECT_TRUE(manager->Pools().empty());
  this->Frame();
  EXPECT_FALSE(watchedClone);
  EXPECT_FALSE(watchedPool);

  manager->Get(this->crown);
  Engine::Ref<Manager> watchedManager(manager);
  manager->Dispose();
  this->Frame();
  EXPECT_FALSE(watchedManager);
  EXPECT_EQ(0u, this->log.Messages(Engine::LogLevel::Error).size());
}

}  // namespace
