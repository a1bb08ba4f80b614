/*
 * Feeds JSON text to Engine::ReadFields and compares the Tuning that comes out, by single fields
 * for good values and as a whole for bad ones. One table pairs a text with a check on the result,
 * the other with the path and wording of the one error it must cause. Problems are collected in a
 * list of LoadError rather than stopping the read, so a field beside a bad one is still set. The
 * later tests cover text that does not parse, the path prefix taken from the context, and a round
 * trip through WriteFields. Layer names are global state, so the fixture resets them around each
 * test.
 */
#include "platform/reflection/field_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection/field_writer.h"
#include "platform/reflection/layer_names.h"
#include "platform/reflection/object_tree.h"
#include "support/math_printers.h"
#include "test_types.h"

namespace ReflectionTests {
namespace {

using Engine::Color;
using Engine::LoadError;
using Engine::Quaternion;
using Engine::Vector3;

// Only the file name is set, so unless a test adds a jsonPath its error paths start at the field's
// own name, as in "count".
Engine::ReadContext FileContext() {
  Engine::ReadContext context;
  context.file = "tuning.json";
  return context;
}

std::string Describe(const std::vector<LoadError>& errors) {
  std::string text;
  for (const auto& e : errors) text += (e.IsError() ? "error: " : "warning: ") + e.ToString() + "\n";
  return text;
}

class FieldReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Layer 3 is named so that the mask cases can use "Racers", which stands for bit 3, value 8.
    // The reset first drops names that another test may have left.
    Engine::LayerNames::Reset();
    Engine::LayerNames::Set(3, "Racers");
  }
  void TearDown() override { Engine::LayerNames::Reset(); }
};

struct ValueCase {
  const char* json;
  std::function<void(const Tuning&)> check;
};

TEST_F(FieldReaderTest, EveryValueFormReadsIntoItsField) {
  // Some results need working out. "Left, Right" is 1 + 4 = 5 and "Left|Middle" is 1 + 2 = 3, so
  // both separators join flags. The mask list ["Default", "Racers", 5] sets bits 0, 3 and 5, which
  // is 0b101001, while a bare number is taken as the whole mask: 12 is bits 2 and 3, and -1 is all
  // 32. JSON has no literal for infinity, so floats take it as a string.
  const ValueCase cases[] = {
      {R"({"on": true})", [](const Tuning& t) { EXPECT_TRUE(t.on); }},
      {R"({"count": -7})", [](const Tuning& t) { EXPECT_EQ(-7, t.count); }},
      {R"({"count": 3.0})", [](const Tuning& t) { EXPECT_EQ(3, t.count); }},
      {R"({"count": 2147483647})", [](const Tuning& t) { EXPECT_EQ(2147483647, t.count); }},
      {R"({"flagsWord": 4294967295})", [](const Tuning& t) { EXPECT_EQ(4294967295u, t.flagsWord); }},
      {R"({"ticks": 637000000000000000})", [](const Tuning& t) { EXPECT_EQ(637000000000000000, t.ticks); }},
      {R"({"speed": 0.1})", [](const Tuning& t) { EXPECT_EQ(0.1f, t.speed); }},
      {R"({"speed": 4})", [](const Tuning& t) { EXPECT_EQ(4.0f, t.speed); }},
      {R"({"speed": "-Infinity"})",
       [](const Tuning& t) { EXPECT_EQ(-std::numeric_limits<float>::infinity(), t.speed); }},
      {R"({"precise": 0.1})", [](const Tuning& t) { EXPECT_EQ(0.1, t.precise); }},
      {R"({"label": "Snow Run"})", [](const Tuning& t) { EXPECT_EQ("Snow Run", t.label); }},
      {R"({"label": null})", [](const Tuning& t) { EXPECT_EQ("", t.label); }},
      {R"({"size": [2, 3]})", [](const Tuning& t) { EXPECT_EQ(Engine::Vector2(2, 3), t.size); }},
      {R"({"offset": [1, 2.5, -3]})",
       [](const Tuning& t) { EXPECT_PRED2(Vector3::ExactlyEquals, Vector3(1, 2.5f, -3), t.offset); }},
      {R"({"offset": {"x": 1, "z": 3}})",
       [](const Tuning& t) { EXPECT_PRED2(Vector3::ExactlyEquals, Vector3(1, 0, 3), t.offset); }},
      {R"({"extra": [1, 2, 3, 4]})", [](const Tuning& t) { EXPECT_EQ(4.0f, t.extra.w); }},
      {R"({"turn": [0, 90, 0]})", [](const Tuning& t) { EXPECT_EQ(Quaternion::Euler(0, 90, 0), t.turn); }},
      {R"({"turn": {"x": 0, "y": 0, "z": 0.7071068, "w": 0.7071068}})",
       [](const Tuning& t) {
         // A list of three numbers is read as Euler angles, but the object form gives the raw
         // components, which must arrive unaltered.
         EXPECT_PRED2(Quaternion::ExactlyEquals, Quaternion(0, 0, 0.7071068f, 0.7071068f), t.turn);
       }},
      {R"({"tint": [1, 0.5, 0]})",
       [](const Tuning& t) { EXPECT_PRED2(Color::ExactlyEquals, Color(1, 0.5f, 0, 1), t.tint); }},
      {R"({"tint": [1, 0.5, 0, 0.25]})",
       [](const Tuning& t) { EXPECT_PRED2(Color::ExactlyEquals, Color(1, 0.5f, 0, 0.25f), t.tint); }},
      {R"({"tint": "#FF800040"})",
       [](const Tuning& t) {
         // Hex pairs are divided by 255: 80 is 128 and 40, the optional fourth pair, is 64. With
         // six digits alpha becomes 1.
         EXPECT_PRED2(Color::ExactlyEquals, Color(1, 128.0f / 255.0f, 0, 64.0f / 255.0f), t.tint);
       }},
      {R"({"tint": "#00ff00"})",
       [](const Tuning& t) { EXPECT_PRED2(Color::ExactlyEquals, Color(0, 1, 0, 1), t.tint); }},
      {R"({"tint": {"g": 1}})",
       [](const Tuning& t) { EXPECT_PRED2(Color::ExactlyEquals, Color(0, 1, 0, 1), t.tint); }},
      {R"({"curve": {"keys": [{"time": 0, "value": 0, "outTangent": 0}, {"time": 1, "value": 2, "inTangent": 0}]}})",
       [](const Tuning& t) {
         ASSERT_EQ(2, t.curve.Length());
         EXPECT_EQ(1.0f, t.curve.Evaluate(0.5f));  // flat tangents: the Hermite midpoint is halfway
         EXPECT_EQ(2.0f, t.curve.Evaluate(5.0f));
       }},
      {R"({"curve": [[2, 4, 1, 1], [0, 0]]})",
       [](const Tuning& t) {
         // A key may also be a list of time, value and tangents, with the tangents left out as in
         // [0, 0]. The assertion leaves only this lambda, not the loop that calls it, but that
         // keeps the indexing below from running without two keys.
         ASSERT_EQ(2, t.curve.Length());
         EXPECT_EQ(0.0f, t.curve[0].time);  // keys come out sorted by time
         EXPECT_EQ(1.0f, t.curve[1].inTangent);
       }},
      {R"({"curve": [[0, 1, "Infinity", "Infinity"], [1, 5]]})",
       [](const Tuning& t) { EXPECT_EQ(1.0f, t.curve.Evaluate(0.5f)); }},
      {R"({"surface": "Sand"})", [](const Tuning& t) { EXPECT_EQ(Surface::Sand, t.surface); }},
      {R"({"surface": 1})", [](const Tuning& t) { EXPECT_EQ(Surface::Stone, t.surface); }},
      {R"({"slots": "Left, Right"})", [](const Tuning& t) { EXPECT_EQ(5, static_cast<int>(t.slots)); }},
      {R"({"slots": "Left|Middle"})", [](const Tuning& t) { EXPECT_EQ(3, static_cast<int>(t.slots)); }},
      {R"({"slots": 6})", [](const Tuning& t) { EXPECT_EQ(6, static_cast<int>(t.slots)); }},
      {R"({"slots": "None"})", [](const Tuning& t) { EXPECT_EQ(0, static_cast<int>(t.slots)); }},
      {R"({"mask": ["Default", "Racers", 5]})", [](const Tuning& t) { EXPECT_EQ(0b101001u, t.mask.value); }},
      {R"({"mask": 12})", [](const Tuning& t) { EXPECT_EQ(12u, t.mask.value); }},
      {R"({"mask": -1})", [](const Tuning& t) { EXPECT_EQ(0xffffffffu, t.mask.value); }},
      {R"({"mask": "Everything"})", [](const Tuning& t) { EXPECT_EQ(0xffffffffu, t.mask.value); }},
      {R"({"mask": "Racers"})", [](const Tuning& t) { EXPECT_EQ(8u, t.mask.value); }},
      {R"({"weights": [0.5, 1, 2]})",
       [](const Tuning& t) {
         // The extra parentheses keep the commas of the brace list from being taken as separators
         // between the macro's arguments.
         EXPECT_EQ((std::vector<float>{0.5f, 1, 2}), t.weights);
       }},
      {R"({"weights": []})", [](const Tuning& t) { EXPECT_TRUE(t.weights.empty()); }},
      {R"({"lanes": [{"offset": -2}, {"offset": 2, "weight": 3}]})",
       [](const Tuning& t) {
         ASSERT_EQ(2u, t.lanes.size());
         EXPECT_EQ(-2.0f, t.lanes[0].offset);
         EXPECT_EQ(1, t.lanes[0].weight);  // missing struct fields keep their defaults
         EXPECT_EQ(3, t.lanes[1].weight);
       }},
      {R"({"main": {"weight": 9}})", [](const Tuning& t) { EXPECT_EQ(9, t.main.weight); }},
      {R"({"target": null})", [](const Tuning& t) { EXPECT_FALSE(t.target.WasAssigned()); }},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.json);
    Tuning tuning;
    // Without these the [] case would pass even if the reader never touched the field.
    tuning.weights = {9, 9};  // lists are replaced, not appended to
    std::vector<LoadError> errors;
    EXPECT_TRUE(Engine::ReadFields(tuning, c.json, FileContext(), errors));
    EXPECT_TRUE(errors.empty()) << Describe(errors);
    c.check(tuning);
  }
}

struct BadCase {
  const char* json;
  const char* path;      // JSON path of the one error
  const char* mentions;  // what the message must say
  bool inList = false;   // a bad list element keeps only its own place at its default
};

TEST_F(FieldReaderTest, ABadValueIsReportedWithFileAndPathAndKeepsTheDefault) {
  // The path goes as deep as the fault: a wrong element gives "offset[1]", a wrong length just
  // "offset". Some numbers sit outside a range: 3000000000 fits 32 bits without a sign but not
  // with one, 300 is more than the flags' limit of 255, and 3.4028236e38 is a little above the
  // largest float, 3.4028235e38, so rounding it would give infinity. A vector counts as a single
  // value, so one bad component leaves the whole vector at its default; a list such as weights
  // keeps its good elements.
  const BadCase cases[] = {
      {R"({"count": "seven"})", "count", "expected an integer"},
      {R"({"count": 3.5})", "count", "expected an integer"},
      {R"({"count": 3000000000})", "count", "from -2147483648 to 2147483647"},
      {R"({"flagsWord": -1})", "flagsWord", "from 0 to 4294967295"},
      {R"({"on": 1})", "on", "expected true or false, found 1"},
      {R"({"speed": true})", "speed", "expected a number, found true"},
      {R"({"speed": "fast"})", "speed", "expected a number"},
      {R"({"speed": 1e40})", "speed", "32-bit float"},
      {R"({"speed": 3.4028236e38})", "speed", "32-bit float"},
      {R"({"label": 12})", "label", "expected a string, found 12"},
      {R"({"offset": [1, 2]})", "offset", "expected a vector [x, y, z]"},
      {R"({"offset": [1, "a", 3]})", "offset[1]", "expected a number"},
      {R"({"offset": 5})", "offset", "expected a vector [x, y, z]"},
      {R"({"turn": {"x": 0, "y": 0, "z": 0}})", "turn", "'w' is missing"},
      {R"({"tint": "#GG0000"})", "tint", "expected a colour"},
      {R"({"tint": [1, 0]})", "tint", "expected a colour"},
      {R"({"curve": {"keys": [[0, 1], "bad"]}})", "curve.keys[1]", "expected a key"},
      {R"({"curve": {"points": []}})", "curve", "'keys' is missing"},
      {R"({"surface": "Lava"})", "surface", "a member of ReflectionTests::Surface (Grass, Stone, Sand)"},
      {R"({"surface": true})", "surface", "a member of"},
      {R"({"slots": "Left, Up"})", "slots", "flags of ReflectionTests::Slots"},
      {R"({"slots": 300})", "slots", "from 0 to 255"},
      {R"({"mask": ["Racers", "Nowhere"]})", "mask[1]", "unknown layer \"Nowhere\""},
      {R"({"mask": [32]})", "mask[0]", "from 0 to 31"},
      {R"({"weights": {"a": 1}})", "weights", "expected a list"},
      {R"({"lanes": [{"offset": 1}, {"offset": "wide"}]})", "lanes[1].offset", "expected a number", true},
      {R"({"weights": [1, "x", 3]})", "weights[1]", "expected a number", true},
      {R"({"main": [1]})", "main", "expected an object"},
      {R"({"target": 5})", "target", "expected a reference"},
      {R"({"target": {"ref": "Somewhere"}})", "target", "needs a scene or template file"},
      {R"({"data": {"asset": "levels/a.json"}})", "data", "needs an asset store"},
      {R"({"data": {"asset": 3}})", "data.asset", "expected an asset address"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.json);
    Tuning tuning;
    Tuning defaults;
    std::vector<LoadError> errors;
    // The good value beside the bad one is still read.
    std::string json = std::string(c.json).insert(1, R"("precise": 2.5, )");
    // The insertion at index 1 lands just behind the opening brace, so {"count": 3.5} is read as
    // {"precise": 2.5, "count": 3.5}. One error is enough to make the call return false, though
    // the good field is stored.
    EXPECT_FALSE(Engine::ReadFields(tuning, json, FileContext(), errors));
    // Warnings are set aside first, so a case may cause one next to its error without upsetting
    // the count.
    std::erase_if(errors, [](const LoadError& e) { return !e.IsError(); });
    ASSERT_EQ(1u, errors.size()) << Describe(errors);
    EXPECT_TRUE(errors[0].IsError());
    EXPECT_EQ("tuning.json", errors[0].file);
    EXPECT_EQ(c.path, errors[0].path);
    EXPECT_NE(std::string::npos, errors[0].message.find(c.mentions)) << errors[0].message;
    EXPECT_EQ(2.5, tuning.precise);
    if (c.inList) {
      // The rest of the list is read; the bad element keeps its default.
      Tuning expected;
      expected.precise = 2.5;
      // [1, "x", 3] must come out as [1, 0, 3]: the bad element keeps its place, so those behind
      // it do not move up. In the lanes case the second lane stays as a default one.
      if (std::string_view(c.path).starts_with("weights")) {
        expected.weights = {1, 0, 3};
      } else {
        expected.lanes.resize(2);
        expected.lanes[0].offset = 1.0f;
      }
      EXPECT_EQ(Engine::WriteFields(expected), Engine::WriteFields(tuning));
      continue;
    }
    // Whatever was bad left its field as it was.
    tuning.precise = defaults.precise;
    // Comparing the written text checks the struct in one go, without a comparison operator for
    // it. The field precise had to be put back just above, since its good value really was read.
    EXPECT_EQ(Engine::WriteFields(defaults), Engine::WriteFields(tuning));
  }
}

TEST_F(FieldReaderTest, UnknownFieldsWarnAndBrokenJsonFailsWithItsPosition) {
  Tuning tuning;
  std::vector<LoadError> errors;
  // An unknown name costs a warning only: the call still succeeds and the field after it is read.
  EXPECT_TRUE(Engine::ReadFields(tuning, R"({"nope": 1, "count": 2})", FileContext(), errors));
  ASSERT_EQ(1u, errors.size());
  EXPECT_FALSE(errors[0].IsError());
  EXPECT_EQ("nope", errors[0].path);
  EXPECT_EQ(2, tuning.count);

  errors.clear();
  EXPECT_FALSE(Engine::ReadFields(tuning, "{\n  \"count\": 5,\n  \"speed\": \n}", FileContext(), errors));
  ASSERT_EQ(1u, errors.size());
  EXPECT_TRUE(errors[0].IsError());
  EXPECT_NE(std::string::npos, errors[0].message.find("invalid JSON")) << errors[0].message;
  EXPECT_NE(std::string::npos, errors[0].message.find("line 4")) << errors[0].message;
  EXPECT_EQ(2, tuning.count) << "nothing is read from text that does not parse";
  // 25 characters are exactly "tuning.json: invalid JSON"; there is no path between the file and
  // the message.
  EXPECT_EQ("tuning.json: invalid JSON", errors[0].ToString().substr(0, 25));
}

// The parser throws another kind of error for these than for broken text; every reader takes both.
TEST_F(FieldReaderTest, ANumberBeyondADoubleIsInvalidJsonForEveryReader) {
  // A double ends near 1.8e308, so each of these exponents is out of reach, with either sign and
  // either case of the e.
  for (const char* number : {"1e99999", "-444444e4444444444", "1E400"}) {
    SCOPED_TRACE(number);
    const std::string fields = std::string(R"({"speed": )") + number + "}";
    std::vector<LoadError> errors;
    Tuning tuning;
    EXPECT_FALSE(Engine::ReadFields(tuning, fields, FileContext(), errors));
    Engine::ObjectTreeDesc tree;
    EXPECT_FALSE(Engine::ParseObjectTree(
        std::string(R"({"objects": [{"position": [0, 0, )") + number + "]}]}", "scene.json", tree, errors));
    Engine::DataObjectDesc data;
    EXPECT_FALSE(Engine::ParseDataObject(std::string(R"({"type": "T", "fields": )") + fields + "}",
                                         "data.json", data, errors));
    ASSERT_EQ(3u, errors.size()) << Describe(errors);
    for (const LoadError& error : errors) {
      EXPECT_TRUE(error.IsError());
      EXPECT_EQ(0u, error.message.find("invalid JSON: number overflow")) << error.message;
    }
    EXPECT_EQ(1.0f, tuning.speed);
  }
}

TEST_F(FieldReaderTest, AContextPathPrefixesEveryErrorPath) {
  Tuning tuning;
  std::vector<LoadError> errors;
  Engine::ReadContext context = FileContext();
  context.jsonPath = "objects[2].components[0].fields";
  EXPECT_FALSE(Engine::ReadFields(tuning, R"({"lanes": [{"weight": "x"}]})", context, errors));
  ASSERT_EQ(1u, errors.size());
  // The reader's own part is lanes[0].weight; it is joined to the context's path with a dot.
  EXPECT_EQ("objects[2].components[0].fields.lanes[0].weight", errors[0].path);
  EXPECT_EQ("tuning.json: objects[2].components[0].fields.lanes[0].weight: " + errors[0].message,
            errors[0].ToString());
}

TEST_F(FieldReaderTest, WrittenFieldsReadBackToTheSameValues) {
  Tuning source;
  source.on = true;
  source.count = -123456;
  // The values here are easy to lose on the way: this one needs the unsigned range, the label
  // needs escapes, size holds a negative zero, and offset the largest float and the smallest
  // normal one.
  source.flagsWord = 4000000000u;
  source.ticks = -9000000000000000000;
  source.speed = 0.1f;
  source.precise = 1.0 / 3.0;
  source.label = "quote \" and \\ and é";
  source.size = {1e-7f, -0.0f};
  source.offset = {3.4028235e38f, 1.17549435e-38f, 123.456f};
  source.extra = {1, 2, 3, 4};
  source.turn = Quaternion::Euler(10, 20, 30);
  source.tint = Color(0.2f, 0.4f, 0.6f, 0.8f);
  source.curve =
      Engine::KeyframedCurve({{0, 1, 0, 2.5f}, {1.5f, 3, std::numeric_limits<float>::infinity(), 0}});
  source.surface = Surface::Sand;
  source.slots = static_cast<Slots>(5);
  source.mask.value = 0x80000001u;
  source.weights = {0.3f, -7.25f};
  source.lanes = {{1.1f, 2, {}}, {-2.2f, 4, {}}};
  source.main.offset = 9.75f;

  std::string text = Engine::WriteFields(source);
  Tuning copy;
  std::vector<LoadError> errors;
  ASSERT_TRUE(Engine::ReadFields(copy, text, FileContext(), errors)) << Describe(errors) << text;
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  // Equal text also covers fields that get no check of their own below, such as mask and lanes.
  EXPECT_EQ(text, Engine::WriteFields(copy));
  // Bit for bit where text could round.
  EXPECT_EQ(source.speed, copy.speed);
  EXPECT_EQ(source.precise, copy.precise);
  // -0 == 0 holds, so only the sign bit shows whether the minus came through.
  EXPECT_TRUE(std::signbit(copy.size.y));
  EXPECT_PRED2(Vector3::ExactlyEquals, source.offset, copy.offset);
  EXPECT_PRED2(Quaternion::ExactlyEquals, source.turn, copy.turn);
  EXPECT_PRED2(Color::ExactlyEquals, source.tint, copy.tint);
  ASSERT_EQ(2, copy.curve.Length());
  EXPECT_EQ(std::numeric_limits<float>::infinity(), copy.curve[1].inTangent);
  EXPECT_EQ(source.label, copy.label);
  EXPECT_EQ(source.ticks, copy.ticks);
  EXPECT_EQ(source.weights, copy.weights);
}

}  // namespace
}  // namespace ReflectionTests
