/*
 * Runs one set of checks on the singleton components of both kits: how an instance is published,
 * registered, looked up, created and forgotten. Each kit is described by a small struct that names
 * its base, two singleton types, the other kit's base and its log line, and the typed tests read
 * everything through it. Two stores are checked side by side: the instance published per type and
 * a registry per kit that holds singletons of every type. Both are emptied or refilled as objects
 * are initialized and destroyed.
 */
#include "kit/core/init/singleton_mb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/init/mossbank/singleton_mb.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"

namespace Probes {

// The same two singleton types in each kit, and what each kit logs once one has initialized.
namespace Older {
class Manager : public Tellwick::Kit::Core::SingletonMb<Manager> {
  ENGINE_OBJECT(Manager, "Probes.Older.Manager", Tellwick::Kit::Core::SingletonMb<Manager>)
 public:
  int runs = 0;

 protected:
  void Initialization() override { ++runs; }
};
// A second type, so that the registry can hold an entry that a lookup for Manager has to skip.
class Other : public Tellwick::Kit::Core::SingletonMb<Other> {
  ENGINE_OBJECT(Other, "Probes.Older.Other", Tellwick::Kit::Core::SingletonMb<Other>)
};
// What the typed tests need to know about a kit. Both structs must offer the same names, or the
// tests don't compile for one of them.
struct Kit {
  using Base = Tellwick::Kit::Core::SingletonMb<>;
  using Manager = Older::Manager;
  using Other = Older::Other;
  using OtherKitBase = Mossbank::Kit::Core::SingletonMb<>;
  // This kit names the type in the message; the newer one names the scene object.
  static std::string InitializedLine(const Engine::Component& c) {
    return c.GetType().FullName() + " initialized.";
  }
};
}  // namespace Older

namespace Newer {
class Manager : public Mossbank::Kit::Core::SingletonMb<Manager> {
  ENGINE_OBJECT(Manager, "Probes.Newer.Manager", Mossbank::Kit::Core::SingletonMb<Manager>)
 public:
  int runs = 0;

 protected:
  void Initialization() override { ++runs; }
};
class Other : public Mossbank::Kit::Core::SingletonMb<Other> {
  ENGINE_OBJECT(Other, "Probes.Newer.Other", Mossbank::Kit::Core::SingletonMb<Other>)
};
struct Kit {
  using Base = Mossbank::Kit::Core::SingletonMb<>;
  using Manager = Newer::Manager;
  using Other = Newer::Other;
  using OtherKitBase = Tellwick::Kit::Core::SingletonMb<>;
  static std::string InitializedLine(const Engine::Component& c) {
    return c.GetSceneObject()->GetName() + " initialized.";
  }
};
}  // namespace Newer

}  // namespace Probes

namespace {

using Engine::SceneObject;

// The registry counts below rely on starting from an empty registry in each test, with nothing
// left from the one before.
template <class K>
class SingletonMbTest : public ::testing::Test {
 protected:
  using Base = typename K::Base;
  using Manager = typename K::Manager;
  using Other = typename K::Other;

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
};

using Kits = ::testing::Types<Probes::Older::Kit, Probes::Newer::Kit>;
TYPED_TEST_SUITE(SingletonMbTest, Kits);

// The component initializes when it is added to an active object, so the explicit call is the
// second one. It repeats the publishing and the "initializing" line but not the set-up: one run,
// one registry entry, and three log lines with a single "initialized" among them.
TYPED_TEST(SingletonMbTest, InitializePublishesRegistersAndLogsOnEveryCall) {
  using Manager = typename TestFixture::Manager;
  auto* m = SceneObject::Create("m")->AddComponent<Manager>();
  m->Initialize();
  EXPECT_EQ(m, Manager::Instance());
  EXPECT_EQ(1u, TestFixture::Base::Singletons().size());
  EXPECT_TRUE(TypeParam::OtherKitBase::Singletons().empty());  // each kit keeps its own registry
  EXPECT_EQ(1, m->runs);
  const std::string initializing = Manager::StaticType().FullName() + " initializing.";
  EXPECT_EQ((std::vector<std::string>{initializing, TypeParam::InitializedLine(*m), initializing}),
            this->log.Messages());
}

TYPED_TEST(SingletonMbTest, LastCallerWinsAndDestroyingEitherClearsUntilTheNextLookup) {
  using Manager = typename TestFixture::Manager;
  using Base = typename TestFixture::Base;
  auto* first = SceneObject::Create("first")->AddComponent<Manager>();
  auto* second = SceneObject::Create("second")->AddComponent<Manager>();
  // Adding a component publishes it, so the later one has replaced the first.
  EXPECT_EQ(second, Manager::Instance());
  // first is already initialized and its set-up does not run again, but the call still publishes
  // it.
  first->Initialize();
  EXPECT_EQ(first, Manager::Instance());

  Engine::DestroyImmediate(second->GetSceneObject());  // not the published one, still clears it
  EXPECT_EQ(first, Manager::Instance());               // found again through the engine
  // Only the destroyed component's entry was removed from the registry.
  EXPECT_EQ(1u, Base::Singletons().size());

  Engine::DestroyImmediate(first->GetSceneObject());
  // With no component left to find, Instance gives null and creates nothing, unlike LazyInstance.
  EXPECT_EQ(nullptr, Manager::Instance());
  EXPECT_EQ(nullptr, Base::template GetInstance<Manager>());
  EXPECT_TRUE(Base::Singletons().empty());
}

// Destroying the only instance must not block its type: the next component takes both the registry
// slot and the published place.
TYPED_TEST(SingletonMbTest, ReRegistersAfterDestruction) {
  using Manager = typename TestFixture::Manager;
  using Base = typename TestFixture::Base;
  auto* first = SceneObject::Create("first")->AddComponent<Manager>();
  Engine::DestroyImmediate(first->GetSceneObject());
  auto* again = SceneObject::Create("again")->AddComponent<Manager>();
  EXPECT_EQ(again, Base::template GetInstance<Manager>());
  EXPECT_EQ(again, Manager::Instance());
  EXPECT_EQ(1u, Base::Singletons().size());
}

TYPED_TEST(SingletonMbTest, InstanceLooksOnlyAtActiveObjects) {
  using Manager = typename TestFixture::Manager;
  auto* object = SceneObject::Create("m");
  object->SetActive(false);
  auto* manager = object->AddComponent<Manager>();  // not created yet, so not published
  EXPECT_EQ(nullptr, Manager::Instance());
  object->SetActive(true);
  EXPECT_EQ(manager, Manager::Instance());
}

// The set-up has run by the time the pointer is returned. The later lookups must return the same
// component, and the single root object shows that none of them created another.
TYPED_TEST(SingletonMbTest, LazyInstanceCreatesOneObjectNamedWithTheFullTypeName) {
  using Manager = typename TestFixture::Manager;
  Manager* lazy = Manager::LazyInstance();
  ASSERT_NE(nullptr, lazy);
  EXPECT_EQ(Manager::StaticType().FullName(), lazy->GetSceneObject()->GetName());
  EXPECT_TRUE(lazy->isInitialized());
  EXPECT_EQ(1, lazy->runs);
  EXPECT_EQ(lazy, Manager::LazyInstance());
  EXPECT_EQ(lazy, Manager::GetInstance());
  EXPECT_EQ(1u, this->runtime.ActiveScene()->Roots().size());
}

// The new component takes over as the published instance, but the old one is neither destroyed nor
// unregistered, so the registry holds two entries of one type.
TYPED_TEST(SingletonMbTest, NewCreatesAnObjectWithTheShortNameEvenWhenOneExists) {
  using Manager = typename TestFixture::Manager;
  Manager* existing = Manager::LazyInstance();
  Manager* fresh = Manager::New();
  EXPECT_NE(existing, fresh);
  EXPECT_EQ("Manager", fresh->GetSceneObject()->GetName());
  EXPECT_EQ(fresh, Manager::Instance());
  EXPECT_EQ(1, fresh->runs);
  EXPECT_EQ(2u, TestFixture::Base::Singletons().size());
}

// An object made this way gets the short type name, as with New, and not the full name
// LazyInstance uses. The second call finds it, so the scene keeps one root.
TYPED_TEST(SingletonMbTest, GetInstanceCreatesOnlyWhenNoneIsLoaded) {
  using Manager = typename TestFixture::Manager;
  Manager* created = Manager::GetInstance();
  EXPECT_EQ("Manager", created->GetSceneObject()->GetName());
  EXPECT_EQ(created, Manager::GetInstance());
  EXPECT_EQ(1u, this->runtime.ActiveScene()->Roots().size());
}

TYPED_TEST(SingletonMbTest, RegistryIsSearchedByTypeInRegistrationOrder) {
  using Manager = typename TestFixture::Manager;
  using Other = typename TestFixture::Other;
  using Base = typename TestFixture::Base;
  auto* other = SceneObject::Create("o")->AddComponent<Other>();
  auto* manager = SceneObject::Create("m")->AddComponent<Manager>();
  EXPECT_EQ(manager, Base::template GetInstance<Manager>());
  EXPECT_EQ(other, Base::template GetInstance<Other>());
  // Both entries derive from the base and would match; Other was registered first, so it is
  // returned.
  EXPECT_EQ(other, Base::template GetInstance<Base>());
}

}  // namespace
