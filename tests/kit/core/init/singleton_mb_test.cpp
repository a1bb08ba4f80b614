#include "kit/core/init/singleton_mb.h"

#include <gtest/gtest.h>

#include "kit/core/init/mossbank/singleton_mb.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/log/log_sinks.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::GameObject;

class Manager : public SingletonMb<Manager> {
  ENGINE_OBJECT(Manager, "Probes.Kit.Manager", SingletonMb<Manager>)
 public:
  int runs = 0;

 protected:
  void Initialization() override { ++runs; }
};

class Other : public SingletonMb<Other> {
  ENGINE_OBJECT(Other, "Probes.Kit.Other", SingletonMb<Other>)
};

class SingletonMbTest : public ::testing::Test {
 protected:
  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
};

TEST_F(SingletonMbTest, InitializePublishesRegistersAndLogsOnEveryCall) {
  auto* m = GameObject::Create("m")->AddComponent<Manager>();
  m->Initialize();
  EXPECT_EQ(m, Manager::Instance());
  EXPECT_EQ(1u, SingletonMb<>::Singletons().size());
  EXPECT_EQ(1, m->runs);
  EXPECT_EQ((std::vector<std::string>{"Probes.Kit.Manager initializing.", "Probes.Kit.Manager initialized.",
                                      "Probes.Kit.Manager initializing."}),
            log.Messages());
}

TEST_F(SingletonMbTest, LastCallerWinsAndDestroyingEitherClearsUntilTheNextLookup) {
  auto* first = GameObject::Create("first")->AddComponent<Manager>();
  auto* second = GameObject::Create("second")->AddComponent<Manager>();
  EXPECT_EQ(second, Manager::Instance());
  first->Initialize();
  EXPECT_EQ(first, Manager::Instance());

  Engine::DestroyImmediate(second->GetGameObject());  // not the published one, still clears it
  EXPECT_EQ(first, Manager::Instance());               // found again through the engine
  EXPECT_EQ(1u, SingletonMb<>::Singletons().size());

  Engine::DestroyImmediate(first->GetGameObject());
  EXPECT_EQ(nullptr, Manager::Instance());
  EXPECT_EQ(nullptr, SingletonMb<>::GetInstance<Manager>());
  EXPECT_TRUE(SingletonMb<>::Singletons().empty());
}

TEST_F(SingletonMbTest, ReRegistersAfterDestruction) {
  auto* first = GameObject::Create("first")->AddComponent<Manager>();
  Engine::DestroyImmediate(first->GetGameObject());
  auto* again = GameObject::Create("again")->AddComponent<Manager>();
  EXPECT_EQ(again, SingletonMb<>::GetInstance<Manager>());
  EXPECT_EQ(again, Manager::Instance());
}

TEST_F(SingletonMbTest, InstanceLooksOnlyAtActiveObjects) {
  auto* object = GameObject::Create("m");
  object->SetActive(false);
  auto* manager = object->AddComponent<Manager>();  // not created yet, so not published
  EXPECT_EQ(nullptr, Manager::Instance());
  object->SetActive(true);
  EXPECT_EQ(manager, Manager::Instance());
}

TEST_F(SingletonMbTest, LazyInstanceCreatesOneObjectNamedWithTheFullTypeName) {
  Manager* lazy = Manager::LazyInstance();
  ASSERT_NE(nullptr, lazy);
  EXPECT_EQ("Probes.Kit.Manager", lazy->GetGameObject()->GetName());
  EXPECT_TRUE(lazy->isInitialized());
  EXPECT_EQ(lazy, Manager::LazyInstance());
  EXPECT_EQ(lazy, Manager::GetInstance());
  EXPECT_EQ(1u, runtime.ActiveScene()->Roots().size());
}

TEST_F(SingletonMbTest, NewCreatesAnObjectWithTheShortNameEvenWhenOneExists) {
  Manager* existing = Manager::LazyInstance();
  Manager* fresh = Manager::New();
  EXPECT_NE(existing, fresh);
  EXPECT_EQ("Manager", fresh->GetGameObject()->GetName());
  EXPECT_EQ(fresh, Manager::Instance());
  EXPECT_EQ(1, fresh->runs);
}

TEST_F(SingletonMbTest, GetInstanceCreatesOnlyWhenNoneIsLoaded) {
  Manager* created = Manager::GetInstance();
  EXPECT_EQ("Manager", created->GetGameObject()->GetName());
  EXPECT_EQ(created, Manager::GetInstance());
}

TEST_F(SingletonMbTest, RegistryIsSearchedByTypeInRegistrationOrder) {
  auto* other = GameObject::Create("o")->AddComponent<Other>();
  auto* manager = GameObject::Create("m")->AddComponent<Manager>();
  EXPECT_EQ(manager, SingletonMb<>::GetInstance<Manager>());
  EXPECT_EQ(other, SingletonMb<>::GetInstance<Other>());
  EXPECT_EQ(other, SingletonMb<>::GetInstance<SingletonMb<>>());
}

}  // namespace
}  // namespace Tellwick::Kit::Core

namespace Mossbank::Kit::Core {
namespace {

class NewManager : public SingletonMb<NewManager> {
  ENGINE_OBJECT(NewManager, "Probes.Kit.NewManager", SingletonMb<NewManager>)
};

TEST(MossbankSingletonMbTest, KeepsItsOwnRegistry) {
  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  NewManager* lazy = NewManager::LazyInstance();
  EXPECT_EQ("Probes.Kit.NewManager", lazy->GetGameObject()->GetName());
  EXPECT_EQ(lazy, SingletonMb<>::GetInstance<NewManager>());
  EXPECT_TRUE(Tellwick::Kit::Core::SingletonMb<>::Singletons().empty());
  EXPECT_EQ((std::vector<std::string>{"Probes.Kit.NewManager initializing.", "Probes.Kit.NewManager initialized."}),
            log.Messages());
  Engine::DestroyImmediate(lazy->GetGameObject());
  EXPECT_EQ(nullptr, SingletonMb<>::GetInstance<NewManager>());
  EXPECT_EQ(nullptr, NewManager::Instance());
}

}  // namespace
}  // namespace Mossbank::Kit::Core
