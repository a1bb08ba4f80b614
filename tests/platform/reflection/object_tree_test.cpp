/*
 * Reads scene texts into live objects and writes them back. ObjectTreeTest::Build runs the two
 * steps, ParseObjectTree for the text and BuildObjectTree for the objects, and the tests then look
 * at the roots in BuiltObjects. The roots come out inactive, with references already resolved;
 * Activate gives them the flags from the file, and that is when hooks run and the Hooks() log
 * fills. Faulty entries are collected as LoadErrors while the rest is built. The TemplateTreeTest
 * cases add templates, kept under an inactive holder and fetched by address through a callback in
 * the context.
 */
#include "platform/reflection/object_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/reflection/layer_names.h"
#include "platform/reflection/object_tree_builder.h"
#include "platform/reflection/object_tree_writer.h"
#include "support/math_printers.h"
#include "test_types.h"

namespace ReflectionTests {
namespace {

using Engine::LoadError;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;

std::string Describe(const std::vector<LoadError>& errors) {
  std::string text;
  for (const auto& e : errors) text += (e.IsError() ? "error: " : "warning: ") + e.ToString() + "\n";
  return text;
}

// Takes a copy, so the caller's list still has its warnings for Describe.
std::vector<LoadError> OnlyErrors(std::vector<LoadError> errors) {
  std::erase_if(errors, [](const LoadError& e) { return !e.IsError(); });
  return errors;
}

// Gives nullptr for a null object as well as for a path that leads nowhere.
SceneObject* Child(SceneObject* object, std::string_view path) {
  Transform* found = object ? object->GetTransform()->Find(path) : nullptr;
  return found ? found->GetSceneObject() : nullptr;
}

class ObjectTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hooks() and the layer names outlive a fixture, so both are emptied first; "Racers" is the
    // layer used by the scene text below.
    Hooks().clear();
    Engine::LayerNames::Reset();
    Engine::LayerNames::Set(3, "Racers");
  }
  void TearDown() override { Engine::LayerNames::Reset(); }

  // Parses and builds the text; false when it did not parse.
  bool Build(std::string_view json, Engine::BuiltObjects& built, std::vector<LoadError>& errors,
             const Engine::ObjectTreeContext& context = {}) {
    // A true result says only that the text parsed. Faulty entries do not change it, so a caller
    // has to look at errors as well.
    Engine::ObjectTreeDesc tree;
    if (!Engine::ParseObjectTree(json, "scenes/test.json", tree, errors)) return false;
    Engine::BuildObjectTree(tree, context, built, errors);
    return true;
  }

  Engine::Runtime _runtime;
};

// Track comes first but refers to Racer and its grandchild, which the text has not reached yet, so
// such references can be resolved only once the later objects exist. End and Parked are both
// inactive, one as a child and one as a root. The Marker type is given by its short name, the
// probes by their full one.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Track", "layer": "Racers", "tag": "Finish", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [
      { "type": "Tests.Reflection.Probe",
        "fields": { "count": 1, "target": {"ref": "Racer/Body/Head"}, "peer": {"ref": "Racer"},
                    "anchor": {"ref": "Track/Start"},
                    "marks": [{"ref": "Track/Start"}, {"ref": "Track/End"}, null],
                    "lanes": [{"offset": 2, "marker": {"ref": "Track/End"}}] } },
      { "type": "Marker", "enabled": false, "fields": { "note": "by its short name" } } ],
    "children": [
      { "name": "Start", "position": [0, 0, 5] },
      { "name": "End", "active": false, "components": [ { "type": "Tests.Reflection.Probe", "fields": { "count": 9 } } ] } ] },
  { "name": "Racer",
    "components": [ { "type": "Tests.Reflection.Probe",
                      "fields": { "count": 2, "peer": {"ref": "Track", "component": "Tests.Reflection.Probe"} } } ],
    "children": [ { "name": "Body", "children": [ { "name": "Head" } ] } ] },
  { "name": "Parked", "active": false, "components": [ { "type": "Tests.Reflection.Probe" } ] }
] })";

TEST_F(ObjectTreeTest, ObjectsAreBuiltWithEveryFieldSetBeforeAnyHookRuns) {
  Engine::BuiltObjects built;
  std::vector<LoadError> errors;
  ASSERT_TRUE(Build(kScene, built, errors));
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  ASSERT_EQ(3u, built.roots.size());
  // The roots themselves are all inactive at this point, so the flags from the file are kept here
  // for Activate; the false is Parked.
  EXPECT_EQ((std::vector<bool>{true, true, false}), built.authoredActive);
  SceneObject* track = built.roots[0].Get();
  SceneObject* racer = built.roots[1].Get();
  ASSERT_TRUE(track && racer);
  EXPECT_EQ("Track", track->GetName());
  EXPECT_EQ("Racer", racer->GetName());
  for (const auto& root : built.roots) EXPECT_FALSE(root->IsActiveSelf());
  EXPECT_TRUE(Hooks().empty());

  // Object settings and transforms.
  EXPECT_EQ(3, track->GetLayer());
  EXPECT_EQ("Finish", track->GetTag());
  EXPECT_EQ("Untagged", racer->GetTag());
  Transform* start = track->GetTransform()->Find("Start");
  ASSERT_TRUE(start);
  EXPECT_EQ(Vector3(0, 0, 5), start->GetLocalPosition());
  // (0, 0, 5) scaled by 2 and turned 90 degrees about y lands at +x of the parent's position.
  EXPECT_EQ(Vector3(11, 2, 3), start->GetPosition())
      << start->GetPosition().x << " " << start->GetPosition().z;
  EXPECT_FALSE(Child(track, "End")->IsActiveSelf());

  // References by path, to objects and components, in lists and in structs, forwards in the file.
  auto* trackProbe = track->GetComponent<Probe>();
  auto* racerProbe = racer->GetComponent<Probe>();
  ASSERT_TRUE(trackProbe && racerProbe);
  EXPECT_EQ(Child(racer, "Body/Head"), trackProbe->target.Get());
  // This reference gives a path and no component name; the type of the field decides that the
  // Probe on Racer is meant. Racer's own peer names the component outright.
  EXPECT_EQ(racerProbe, trackProbe->peer.Get());
  EXPECT_EQ(start, trackProbe->anchor.Get());
  ASSERT_EQ(3u, trackProbe->marks.size());
  EXPECT_EQ(start->GetSceneObject(), trackProbe->marks[0].Get());
  EXPECT_EQ(Child(track, "End"), trackProbe->marks[1].Get());
  EXPECT_FALSE(trackProbe->marks[2].WasAssigned());
  ASSERT_EQ(1u, trackProbe->lanes.size());
  EXPECT_EQ(2.0f, trackProbe->lanes[0].offset);
  EXPECT_EQ(Child(track, "End"), trackProbe->lanes[0].marker.Get());
  EXPECT_EQ(trackProbe, racerProbe->peer.Get());
  auto* marker = track->GetComponent<Marker>();
  ASSERT_TRUE(marker);
  EXPECT_EQ("by its short name", marker->note);
  EXPECT_FALSE(marker->IsEnabled());

  // Activation runs the hooks root by root in file order, each seeing every reference in place.
  built.Activate();
  // Four probes were built, but those on End and Parked are inactive, which leaves two entries.
  // Each peer count is the other's: Track sees Racer's 2 although Racer has not woken yet, and
  // Racer sees Track's 1.
  ASSERT_EQ(2u, Hooks().size());
  EXPECT_EQ("Track", Hooks()[0].object);
  EXPECT_EQ("Head", Hooks()[0].target);
  EXPECT_EQ(2, Hooks()[0].peerCount);
  EXPECT_EQ("Racer", Hooks()[1].object);
  EXPECT_EQ(1, Hooks()[1].peerCount);
  EXPECT_EQ(0, Child(track, "End")->GetComponent<Probe>()->creates) << "an inactive child stays asleep";
  EXPECT_FALSE(built.roots[2]->IsActiveSelf());
  EXPECT_EQ(0, built.roots[2]->GetComponent<Probe>()->creates);
  EXPECT_EQ(1, trackProbe->enables);
}

TEST_F(ObjectTreeTest, AWrittenTreeBuildsBackIntoTheSameTree) {
  Engine::BuiltObjects built;
  std::vector<LoadError> errors;
  ASSERT_TRUE(Build(kScene, built, errors));
  // Activated before writing, because until then the roots are all held inactive and their flags
  // would not match the file's.
  built.Activate();
  std::vector<const SceneObject*> roots;
  for (const auto& root : built.roots) roots.push_back(root.Get());
  SceneObject* outside = SceneObject::Create("Outside");
  // Outside is not among the written roots, so the file has no path for this fourth mark.
  built.roots[0]->GetComponent<Probe>()->marks.push_back(outside);
  std::string text = Engine::WriteObjectTree(roots);

  Engine::BuiltObjects again;
  ASSERT_TRUE(Build(text, again, errors));
  EXPECT_TRUE(OnlyErrors(errors).empty()) << Describe(errors) << text;
  again.Activate();
  std::vector<const SceneObject*> copies;
  for (const auto& root : again.roots) copies.push_back(root.Get());
  // The references point at the copies, and the one that left the written trees is dropped.
  auto* probe = again.roots[0]->GetComponent<Probe>();
  EXPECT_EQ(Child(again.roots[1].Get(), "Body/Head"), probe->target.Get());
  EXPECT_EQ(again.roots[1]->GetComponent<Probe>(), probe->peer.Get());
  EXPECT_EQ(again.roots[0]->GetTransform()->Find("Start"), probe->anchor.Get());
  // The slot survives although its reference does not: four entries, the last one empty.
  ASSERT_EQ(4u, probe->marks.size());
  EXPECT_FALSE(probe->marks[3].WasAssigned());
  EXPECT_FALSE(again.roots[0]->GetComponent<Marker>()->IsEnabled());
  EXPECT_EQ(again.authoredActive, built.authoredActive);
  // The extra mark comes off both sides, so the two texts compare just what the scene began with.
  probe->marks.pop_back();
  built.roots[0]->GetComponent<Probe>()->marks.pop_back();
  EXPECT_EQ(Engine::WriteObjectTree(roots), Engine::WriteObjectTree(copies))
      << Engine::WriteObjectTree(copies);
}

// One faulty entry in an otherwise good scene, with the place its error must name and a piece of
// the message.
struct TreeErrorCase {
  const char* label;
  const char* json;
  const char* path;
  const char* mentions;
  bool probeKept = true;  // the good component beside the bad entry is built
};

TEST_F(ObjectTreeTest, ABadEntryIsReportedByPathAndTheRestIsBuilt) {
  // The path ends at the faulty key when there is one, as in components[0].type, and at the entry
  // when the key is missing, as for the component without a type. A reference that leads nowhere
  // is reported under the field that holds it. Each scene starts with an object A, which the
  // checks after the build rely on.
  const TreeErrorCase cases[] = {
      {"unknown component type",
       R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}, {"type": "Tests.Reflection.Probe"}]}]})",
       "objects[0].components[0].type", "unknown type 'NoSuchThing'"},
      {"a type that is not a component",
       R"({"objects": [{"name": "A", "components": [{"type": "Tests.Reflection.Tuning"}, {"type": "Tests.Reflection.Probe"}]}]})",
       "objects[0].components[0].type", "is not one"},
      {"a component without a type",
       R"({"objects": [{"name": "A", "components": [{"fields": {}}, {"type": "Tests.Reflection.Probe"}]}]})",
       "objects[0].components[0]", "has none"},
      {"wrong field type deep in the tree",
       R"({"objects": [{"name": "A", "components": [{"type": "Tests.Reflection.Probe"}],
           "children": [{"name": "B", "components": [{"type": "Tests.Reflection.Probe", "fields": {"speed": "fast"}}]}]}]})",
       "objects[0].children[0].components[0].fields.speed", "expected a number"},
      {"a path to nothing",
       R"({"objects": [{"name": "A", "components": [{"type": "Tests.Reflection.Probe", "fields": {"target": {"ref": "A/Nowhere"}}}]}]})",
       "objects[0].components[0].fields.target", "no object at 'A/Nowhere'"},
      {"a component the object lacks",
       R"({"objects": [{"name": "A", "components": [{"type": "Tests.Reflection.Probe", "fields": {"peer": {"ref": "B"}}}]},
                       {"name": "B", "components": [{"type": "Tests.Reflection.Marker"}]}]})",
       "objects[0].components[0].fields.peer", "expected an object with a Tests.Reflection.Probe"},
      {"a named component that is no component",
       R"({"objects": [{"name": "A", "components": [{"type": "Tests.Reflection.Probe", "fields": {"target": {"ref": "A", "component": "Nope"}}}]}]})",
       "objects[0].components[0].fields.target.component", "expected a component type name"},
      {"a template without an asset store",
       R"({"objects": [{"name": "A", "template": "templates/racer.json", "components": [{"type": "Tests.Reflection.Probe"}]}]})",
       "objects[0].template", "needs an asset store"},
      {"an unknown layer name",
       R"({"objects": [{"name": "A", "layer": "Clouds", "components": [{"type": "Tests.Reflection.Probe"}]}]})",
       "objects[0].layer", "unknown layer"},
      {"components that are not a list",
       R"({"objects": [{"name": "A", "components": {"type": "Tests.Reflection.Probe"}}]})",
       "objects[0].components", "expected a list of components", false},
  };
  for (const TreeErrorCase& c : cases) {
    SCOPED_TRACE(c.label);
    Hooks().clear();
    Engine::BuiltObjects built;
    std::vector<LoadError> errors;
    // The text parses in every case, so Build is true even though an entry is wrong.
    ASSERT_TRUE(Build(c.json, built, errors));
    std::vector<LoadError> bad = OnlyErrors(errors);
    ASSERT_EQ(1u, bad.size()) << Describe(errors);
    EXPECT_EQ("scenes/test.json", bad[0].file);
    EXPECT_EQ(c.path, bad[0].path);
    EXPECT_NE(std::string::npos, bad[0].message.find(c.mentions)) << bad[0].message;
    ASSERT_FALSE(built.roots.empty());
    SceneObject* a = built.roots[0].Get();
    ASSERT_TRUE(a);
    EXPECT_EQ("A", a->GetName());
    built.Activate();
    // An error in an object does not keep it from being activated.
    EXPECT_TRUE(a->IsActiveSelf());
    // What was not in error is still there.
    EXPECT_EQ(c.probeKept, a->GetComponent<Probe>() != nullptr);
    // The cases share one runtime and name their first object A, so this case's roots go before
    // the next one's are built.
    for (const auto& root : built.roots) _runtime.DestroyImmediate(root.Get());
  }
}

TEST_F(ObjectTreeTest, TextThatIsNotASceneFileBuildsNothing) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  // The first and last do not parse at all. The three between are valid JSON, but lack a list
  // called "objects" at the top.
  const Case cases[] = {
      {R"({"objects": [ {"name": "A"}, )", "invalid JSON"},
      {R"({"things": []})", "expected a scene file"},
      {R"({"objects": {"name": "A"}})", "expected a scene file"},
      {R"([1, 2])", "expected a scene file"},
      {"", "invalid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Engine::ObjectTreeDesc tree;
    std::vector<LoadError> errors;
    EXPECT_FALSE(Engine::ParseObjectTree(c.json, "scenes/test.json", tree, errors));
    EXPECT_TRUE(tree.objects.empty());
    std::vector<LoadError> bad = OnlyErrors(errors);
    ASSERT_EQ(1u, bad.size()) << Describe(errors);
    EXPECT_EQ("scenes/test.json", bad[0].file);
    EXPECT_NE(std::string::npos, bad[0].message.find(c.mentions)) << bad[0].message;
  }
}

// A template file's root as the asset store keeps it: under an inactive holder, with its own flag.
class TemplateTreeTest : public ObjectTreeTest {
 protected:
  // Builds the text under a holder that is made inactive once, on the first call, and shared by
  // later ones. It returns the first root, so a text should have just one.
  SceneObject* MakeTemplate(std::string_view json) {
    if (!_holder) {
      _holder = SceneObject::Create("holder");
      _holder->SetActive(false);
    }
    Engine::BuiltObjects built;
    std::vector<LoadError> errors;
    Engine::ObjectTreeContext context;
    context.parent = _holder->GetTransform();
    EXPECT_TRUE(Build(json, built, errors, context)) << Describe(errors);
    EXPECT_TRUE(errors.empty()) << Describe(errors);
    // Gives the root its own flag from the file, which instances take over later. No hook runs, as
    // the inactive holder above keeps it asleep.
    built.Activate();
    return built.roots.front().Get();
  }

  Engine::ObjectTreeContext Loader() {
    Engine::ObjectTreeContext context;
    // The lambda captures this, so the context must not be used after the fixture is gone. The map
    // is searched at each call, not when the context is made. For an unknown address it fills in
    // error, whose text ends up in the LoadError, and returns nullptr.
    context.loadTemplate = [this](std::string_view address, std::string& error) -> const SceneObject* {
      auto it = _templates.find(std::string(address));
      if (it == _templates.end()) {
        error = "no such file";
        return nullptr;
      }
      return it->second;
    };
    return context;
  }

  SceneObject* _holder = nullptr;
  std::map<std::string, SceneObject*> _templates;
};

TEST_F(TemplateTreeTest, AnInstanceOverridesItsTemplateAndKeepsItsInsideReferences) {
  _templates["racer"] = MakeTemplate(R"({"objects": [{"name": "Racer", "tag": "Player",
    "components": [{"type": "Tests.Reflection.Probe", "fields": {"count": 1, "speed": 7, "target": {"ref": "Racer/Body"}}}],
    "children": [{"name": "Body"}]}]})");
  ASSERT_TRUE(Hooks().empty()) << "a template under its holder never comes alive";

  Engine::BuiltObjects built;
  std::vector<LoadError> errors;
  // The first entry overrides parts of the template, the second takes it as it stands. The third
  // is no instance; it refers to a child that the first one adds.
  ASSERT_TRUE(Build(R"({"objects": [
      {"name": "Player", "template": "racer", "position": [0, 0, 10],
       "components": [{"type": "Tests.Reflection.Probe", "fields": {"count": 5}}],
       "children": [{"name": "Crown"}]},
      {"template": "racer"},
      {"name": "Watcher", "components": [{"type": "Tests.Reflection.Probe", "fields": {"target": {"ref": "Player/Crown"}}}]}
    ]})",
                    built, errors, Loader()));
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  built.Activate();
  SceneObject* player = built.roots[0].Get();
  SceneObject* second = built.roots[1].Get();
  ASSERT_TRUE(player && second);
  EXPECT_EQ("Player", player->GetName());
  EXPECT_EQ("Racer", second->GetName()) << "without a name the template's name is kept";
  EXPECT_TRUE(player->IsActiveSelf() && second->IsActiveSelf())
      << "an active template makes active instances";
  // The entry gives no tag, so this comes from the template; it only happens to equal the
  // instance's name.
  EXPECT_EQ("Player", player->GetTag());
  EXPECT_EQ(Vector3(0, 0, 10), player->GetTransform()->GetPosition());

  std::vector<Probe*> probes;
  player->GetComponents(probes);
  ASSERT_EQ(1u, probes.size()) << "the listed component overrides the template's, it is not a second one";
  // The override works by field: count is the entry's 5, while speed, which the entry leaves out,
  // is still the template's 7.
  EXPECT_EQ(5, probes[0]->count);
  EXPECT_EQ(7.0f, probes[0]->speed);
  // The template wrote "Racer/Body", yet the reference must lead to this instance's own Body,
  // though the instance is now called Player.
  EXPECT_EQ(Child(player, "Body"), probes[0]->target.Get());
  EXPECT_EQ(probes[0]->target.Get(), probes[0]->targetAtCreate);
  EXPECT_EQ(Child(second, "Body"), second->GetComponent<Probe>()->target.Get());
  EXPECT_EQ(1, second->GetComponent<Probe>()->count);
  // Children listed with an instance are added to the template's and can be referred to.
  EXPECT_TRUE(Child(player, "Crown"));
  EXPECT_EQ(Child(player, "Crown"), built.roots[2]->GetComponent<Probe>()->target.Get());
  // The template itself is untouched.
  EXPECT_EQ(1, _templates["racer"]->GetComponent<Probe>()->count);
  EXPECT_EQ(0, _templates["racer"]->GetComponent<Probe>()->creates);
}

TEST_F(TemplateTreeTest, AnInstanceTakesTheTemplatesActiveFlagUnlessItSetsItsOwn) {
  _templates["sleeper"] = MakeTemplate(R"({"objects": [{"name": "Sleeper", "active": false,
    "components": [{"type": "Tests.Reflection.Probe"}]}]})");
  Engine::BuiltObjects built;
  std::vector<LoadError> errors;
  // The template itself is inactive. The first entry says nothing and stays asleep, the second
  // sets active and wakes.
  ASSERT_TRUE(Build(R"({"objects": [{"template": "sleeper"}, {"template": "sleeper", "active": true}]})",
                    built, errors, Loader()));
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  built.Activate();
  EXPECT_FALSE(built.roots[0]->IsActiveSelf());
  EXPECT_EQ(0, built.roots[0]->GetComponent<Probe>()->creates);
  EXPECT_TRUE(built.roots[1]->IsActiveSelf());
  EXPECT_EQ(1, built.roots[1]->GetComponent<Probe>()->creates);
}

TEST_F(TemplateTreeTest, ATemplateThatDoesNotLoadLeavesAPlainObjectInItsPlace) {
  Engine::BuiltObjects built;
  std::vector<LoadError> errors;
  // Build is still true: a template that cannot be fetched is an error in one entry, whose name
  // and children are used without it.
  ASSERT_TRUE(
      Build(R"({"objects": [{"name": "Ghost", "template": "missing", "children": [{"name": "Kept"}]}]})",
            built, errors, Loader()));
  std::vector<LoadError> bad = OnlyErrors(errors);
  ASSERT_EQ(1u, bad.size()) << Describe(errors);
  EXPECT_EQ("objects[0].template", bad[0].path);
  // The message joins the address with the text that Loader's callback put in error.
  EXPECT_NE(std::string::npos, bad[0].message.find("'missing': no such file")) << bad[0].message;
  ASSERT_TRUE(built.roots[0].Get());
  EXPECT_EQ("Ghost", built.roots[0]->GetName());
  EXPECT_TRUE(Child(built.roots[0].Get(), "Kept"));
}

}  // namespace
}  // namespace ReflectionTests
