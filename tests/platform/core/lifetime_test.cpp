// What references and scene pointers guarantee once their object or scene is gone.

#include <gtest/gtest.h>

#include "platform/core/ref.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "probe.h"

namespace Engine::CoreTests {
namespace {

class LifetimeTest : public CoreTest {};

TEST_F(LifetimeTest, ReferencesAreEqualExactlyWhenTheyNameTheSameObject) {
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  SceneObject* c = SceneObject::Create("c");
  const Ref<SceneObject> refA(a), otherRefA(a), refB(b), refC(c), empty;
  DestroyImmediate(b);
  DestroyImmediate(c);
  struct Case {
    const char* name;
    const Ref<SceneObject>& left;
    const Ref<SceneObject>& right;
    bool equal;
  };
  const Case cases[] = {
      {"sameLiveObject", refA, otherRefA, true},  {"liveAndDestroyed", refA, refB, false},
      {"twoDestroyedObjects", refB, refC, false}, {"destroyedWithItself", refB, refB, true},
      {"destroyedAndEmpty", refB, empty, false},  {"emptyAndEmpty", empty, empty, true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.equal, k.left == k.right) << k.name;
    EXPECT_EQ(k.equal, k.right == k.left) << k.name;
  }
  // Against a pointer a reference compares what it resolves to.
  EXPECT_TRUE(refB == static_cast<const SceneObject*>(nullptr));
  EXPECT_TRUE(refA == a);
}

TEST_F(LifetimeTest, AnUnloadedSceneStaysReadableUntilTheEndOfTheFrame) {
  runtime.CreateScene("Main");
  Scene* level = runtime.CreateScene("Level");
  SceneObject* object = SceneObject::Create("racer", level);
  Ref<SceneObject> ref(object);
  const int handle = level->Handle();
  bool sawUnloaded = false;
  bool objectSawItsScene = false;
  // Runs inside the frame after the unload, as a hook holding the pointers would.
  Spawn<Probe>("holder", nullptr, [&](Probe& p) {
    p.onFrame = [&](Probe&) {
      if (!level) return;
      runtime.UnloadSceneNow(level);
      sawUnloaded = !level->IsLoaded() && level->Name() == "Level" && level->RootCount() == 0;
      objectSawItsScene = object->GetScene() == level;
      EXPECT_EQ(nullptr, runtime.FindScene(handle));
      // An object made for the unloaded scene goes to a loaded one instead.
      SceneObject* late = SceneObject::Create("late", level);
      EXPECT_NE(level, late->GetScene());
      EXPECT_TRUE(late->GetScene()->IsLoaded());
      level = nullptr;
    };
  });
  Frame();
  EXPECT_TRUE(sawUnloaded);
  EXPECT_TRUE(objectSawItsScene) << "a destroyed object's scene pointer is valid while its memory is";
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace Engine::CoreTests
