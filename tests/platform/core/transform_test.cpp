// The transform hierarchy: re-parenting with and without keeping the world pose, sibling order and
// name searches.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "probe.h"

namespace Engine {
// Declared in Engine, next to Vector3, so argument-dependent lookup finds it when googletest
// streams a vector from inside its own namespace.
inline std::ostream& operator<<(std::ostream& out, Vector3 v) {
  return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace Engine

namespace Engine::CoreTests {
namespace {

using ::testing::ElementsAre;

::testing::AssertionResult Near(Vector3 actual, Vector3 expected) {
  // The limit applies to the length of the difference, so the error over three axes counts
  // together. A NaN fails the comparison and is reported as a mismatch.
  if ((actual - expected).Magnitude() < 1e-4f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not " << expected;
}

::testing::AssertionResult Near(Quaternion actual, Quaternion expected) {
  // Rotations are compared by the angle between them instead of by component; the tolerance is in
  // degrees.
  float angle = Quaternion::Angle(actual, expected);
  if (angle < 1e-2f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

class TransformTest : public CoreTest {
 protected:
  // With no parent the one-argument Create is used, which makes the object a root of the active
  // scene, so it shows up in RootNames.
  Transform* Make(const std::string& name, Transform* parent = nullptr) {
    return (parent ? SceneObject::Create(name, parent) : SceneObject::Create(name))->GetTransform();
  }
  // Gives direct children in sibling order, so a test can check a whole ordering with one
  // ElementsAre.
  std::vector<std::string> Names(const Transform* parent) {
    std::vector<std::string> out;
    for (Transform* child : parent->GetChildren()) out.push_back(child->GetSceneObject()->GetName());
    return out;
  }
  std::vector<std::string> RootNames() {
    std::vector<std::string> out;
    for (SceneObject* root : runtime.ActiveScene()->Roots()) out.push_back(root->GetName());
    return out;
  }

  // A parent at (1, 2, 3), turned 90 degrees about y, scaled 2; and a loose object at (5, 0, 0).
  void MakePair() {
    // The parent is still a root here, so its world and local values agree. The child is left
    // loose so that each test can choose how SetParent treats the pose.
    parent = Make("parent");
    parent->SetPosition({1, 2, 3});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child = Make("child");
    child->SetPosition({5, 0, 0});
  }
  // Null until MakePair runs. googletest builds a new fixture per test, so the pointers do not
  // carry over.
  Transform* parent = nullptr;
  Transform* child = nullptr;
};

TEST_F(TransformTest, ReparentingKeepingTheWorldPoseRecomputesTheLocalOne) {
  MakePair();
  child->SetParent(parent, true);
  EXPECT_TRUE(Near(child->GetPosition(), {5, 0, 0}));
  EXPECT_TRUE(Near(child->GetRotation(), Quaternion::Identity));
  EXPECT_TRUE(Near(child->GetWorldScale(), {1, 1, 1}));
  // (5,0,0) - (1,2,3) = (4,-2,-3); undo the quarter turn about y: (3,-2,4); undo the scale.
  EXPECT_TRUE(Near(child->GetLocalPosition(), {1.5f, -1, 2}));
  // The child's world rotation is identity, so its local one has to be the inverse of the parent's
  // quarter turn.
  EXPECT_TRUE(Near(child->GetLocalRotation(), Quaternion::Euler(0, -90, 0)));
  // World scale 1 divided by the parent's 2 gives 0.5.
  EXPECT_TRUE(Near(child->GetLocalScale(), {0.5f, 0.5f, 0.5f}));

  // Detaching while keeping the pose folds the parent back in: scale 0.5 x 2 returns to 1, and
  // with no parent the local position equals the world one.
  child->SetParent(nullptr, true);
  EXPECT_TRUE(Near(child->GetPosition(), {5, 0, 0}));
  EXPECT_TRUE(Near(child->GetLocalPosition(), {5, 0, 0}));
  EXPECT_TRUE(Near(child->GetLocalScale(), {1, 1, 1}));
}

TEST_F(TransformTest, ReparentingWithoutKeepingTheWorldPoseKeepsTheLocalOne) {
  MakePair();
  child->SetParent(parent, false);
  EXPECT_TRUE(Near(child->GetLocalPosition(), {5, 0, 0}));
  // Scaled to (10,0,0), turned to (0,0,-10), moved by (1,2,3).
  EXPECT_TRUE(Near(child->GetPosition(), {1, 2, -7}));
  // The unchanged local rotation is identity, so the world rotation is simply the parent's; scale
  // likewise becomes 1 x 2.
  EXPECT_TRUE(Near(child->GetRotation(), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(Near(child->GetWorldScale(), {2, 2, 2}));
  parent->SetPosition({0, 0, 0});  // children follow their parent
  EXPECT_TRUE(Near(child->GetPosition(), {0, 0, -10}));
}

TEST_F(TransformTest, ReparentingUpdatesRootsAndRefusesCycles) {
  Transform* a = Make("a");
  Transform* b = Make("b");
  Transform* c = Make("c", b);
  // c was created below b, so it is not listed among the roots.
  EXPECT_THAT(RootNames(), ElementsAre("a", "b"));
  b->SetParent(a);
  EXPECT_THAT(RootNames(), ElementsAre("a"));
  // Only b was moved, yet c reaches the new root through it, because the whole subtree travels
  // along.
  EXPECT_EQ(a, c->GetRoot());
  EXPECT_TRUE(c->IsChildOf(a));
  a->SetParent(c);  // a below its own grandchild: refused
  EXPECT_EQ(nullptr, a->GetParent());
  // A refused call must also leave the existing a -> b -> c chain as it was.
  EXPECT_EQ(a, b->GetParent());
  // Being its own parent is the shortest possible cycle and is refused the same way.
  a->SetParent(a);
  EXPECT_EQ(nullptr, a->GetParent());
  // A detached object joins the end of the root list, hence c after a.
  c->SetParent(nullptr);
  EXPECT_THAT(RootNames(), ElementsAre("a", "c"));
  EXPECT_EQ(0, b->GetChildCount());
}

TEST_F(TransformTest, SiblingOrderFollowsInsertionAndExplicitMoves) {
  Transform* root = Make("root");
  for (const char* name : {"a", "b", "c", "d"}) Make(name, root);
  EXPECT_THAT(Names(root), ElementsAre("a", "b", "c", "d"));
  root->GetChild(3)->SetAsFirstSibling();
  EXPECT_THAT(Names(root), ElementsAre("d", "a", "b", "c"));
  // Index 1 is now a, because moving d to the front shifted the others by one.
  root->GetChild(1)->SetAsLastSibling();
  EXPECT_THAT(Names(root), ElementsAre("d", "b", "c", "a"));
  // The index is the position in the finished list: taking d out leaves b, c, a, and putting it at
  // 2 gives b, c, d, a.
  root->GetChild(0)->SetSiblingIndex(2);
  EXPECT_THAT(Names(root), ElementsAre("b", "c", "d", "a"));
  root->GetChild(0)->SetSiblingIndex(99);  // clamped to the end
  EXPECT_THAT(Names(root), ElementsAre("c", "d", "a", "b"));
  EXPECT_EQ(2, root->Find("a")->GetSiblingIndex());
  // Four children use indices 0 to 3; one past the end yields null.
  EXPECT_EQ(nullptr, root->GetChild(4));

  Transform* other = Make("other");
  root->Find("d")->SetParent(other);  // a new parent puts it last
  Make("e", other);
  EXPECT_THAT(Names(root), ElementsAre("c", "a", "b"));
  EXPECT_THAT(Names(other), ElementsAre("d", "e"));
  // The list closes up within the call, without a frame being run, so b drops from index 2 to 1.
  DestroyImmediate(root->Find("a")->GetSceneObject());
  EXPECT_THAT(Names(root), ElementsAre("c", "b"));
  EXPECT_EQ(1, root->Find("b")->GetSiblingIndex());

  EXPECT_EQ(1, other->GetSiblingIndex());  // roots are ordered within their scene
  other->SetAsFirstSibling();
  EXPECT_THAT(RootNames(), ElementsAre("other", "root"));
}

TEST_F(TransformTest, FindDeepSearchesDepthFirstBelowItself) {
  // root (named n) -> a -> x -> n (deep)
  //                -> n (shallow, later sibling of a)
  Transform* root = Make("n");
  Transform* a = Make("a", root);
  Transform* x = Make("x", a);
  Transform* deep = Make("n", x);
  Transform* shallow = Make("n", root);
  // Both matches lie below root. The subtree of a is searched to its end before its later sibling,
  // so the deeper match wins; a breadth-first search would return shallow.
  EXPECT_EQ(deep, root->FindDeep("n"));
  EXPECT_EQ(deep, a->FindDeep("n"));
  // deep carries the name itself, but the search starts below the transform it is called on.
  EXPECT_EQ(nullptr, deep->FindDeep("n"));
  EXPECT_EQ(x, root->FindDeep("x"));
  EXPECT_EQ(nullptr, root->FindDeep("missing"));
  EXPECT_EQ(shallow, root->Find("n"));  // direct children only
  // Slashes separate steps, and each step looks one level down; that is why "a/n" fails although a
  // has an n further below.
  EXPECT_EQ(deep, root->Find("a/x/n"));
  EXPECT_EQ(nullptr, root->Find("a/n"));
  deep->GetSceneObject()->SetActive(false);
  EXPECT_EQ(deep, root->FindDeep("n"));  // inactive objects are found too
}

TEST_F(TransformTest, FindSceneObjectReturnsAnActiveMatchEvenAfterAnInactiveOne) {
  Transform* root = Make("root");
  Transform* hidden = Make("target", root);
  // The inactive match comes first in the hierarchy, so a search that gave up at the first
  // matching name would miss the active one.
  hidden->GetSceneObject()->SetActive(false);
  Transform* visible = Make("target", Make("holder", root));
  EXPECT_EQ(visible->GetSceneObject(), runtime.FindSceneObject("target"));
  // With both matches inactive the result is null, unlike FindDeep, which returns inactive
  // objects.
  visible->GetSceneObject()->SetActive(false);
  EXPECT_EQ(nullptr, runtime.FindSceneObject("target"));
}

TEST_F(TransformTest, ActivityFollowsTheNewParent) {
  auto* hidden = SceneObject::Create("hidden");
  hidden->SetActive(false);
  Probe* probe = Spawn("mover");
  Frame();
  // Discards the events of spawning and the first frame, so the next Take holds only what
  // re-parenting causes.
  Take();
  probe->GetTransform()->SetParent(hidden->GetTransform());
  // No frame runs between SetParent and this check, so the disable event must come from the call
  // itself.
  EXPECT_THAT(Take(), ElementsAre("mover.disable"));
  EXPECT_FALSE(probe->GetSceneObject()->IsActiveInHierarchy());
  // The object's own flag stays set; it is inactive only through its parent, which is why
  // detaching enables it again.
  EXPECT_TRUE(probe->GetSceneObject()->IsActiveSelf());
  probe->GetTransform()->SetParent(nullptr);
  EXPECT_THAT(Take(), ElementsAre("mover.enable"));
  EXPECT_TRUE(probe->IsActiveAndEnabled());
}

}  // namespace
}  // namespace Engine::CoreTests
