/*
 * Checks the bound on how deeply JSON may be nested. The first test calls FindNestingBeyond
 * directly, which scans the text and gives the path of the first value past the bound. The second
 * sends very deep texts through three readers, each of which must refuse with the file and the
 * start of that path. The last covers another way for big input to reach a message, the quoted
 * value, which is cut to a fixed length.
 */
#include "platform/reflection/json_nesting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/reflection/field_reader.h"
#include "platform/reflection/object_tree.h"
#include "test_types.h"

namespace ReflectionTests {
namespace {

using Engine::LoadError;

// Nested(2) is "[[]]". With an opening such as {"key": the innermost value is missing, which is no
// valid JSON but enough for a depth scan.
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(JsonNesting, TheFirstValueBeyondTheBoundIsNamedByItsPath) {
  struct Case {
    std::string text;
    int maxDepth;
    std::optional<std::string> path;
  };
  // The outermost value is level 1 and has no path of its own, so in Nested(4) the fourth list is
  // [0][0][0]. In the next text a is level 2, b 3, the object at b[2] 4, c 5 and c[0] 6: a bound
  // of 6 finds nothing, 5 names c[0] and 4 names c.
  const Case cases[] = {
      {Nested(3), 3, std::nullopt},
      {Nested(4), 3, "[0][0][0]"},
      {R"({"a": {"b": [1, 2, {"c": [[]]}]}})", 6, std::nullopt},
      {R"({"a": {"b": [1, 2, {"c": [[]]}]}})", 5, "a.b[2].c[0]"},
      {R"({"a": {"b": [1, 2, {"c": [[]]}]}})", 4, "a.b[2].c"},
      {R"({"x": 1, "objects": [{}, {"children": [{"name": "n"}]}]})", 3, "objects[1].children"},
      // Brackets inside strings and comments, escaped quotes and keys with brackets do not count.
      {R"({"a\"[[": "[[[[", "b": /* [[[[ */ 1 // [[[[
          , "c": [1]})",
       2, std::nullopt},
      {R"({"a\"[": [[1]]})", 2, "a\\\"[[0]"},
      // Unbalanced or broken text is the parser's to reject; it only must not crash here.
      {"]]]]}}}[", 1, std::nullopt},
      {"[[\"unterminated", 1, "[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.path, Engine::FindNestingBeyond(c.text, c.maxDepth));
  }
  // A path as deep as the bound is shortened in the middle, keeping both ends.
  std::optional<std::string> deep = Engine::FindNestingBeyond(Nested(100000, "{\"key\":", "}"));
  ASSERT_TRUE(deep);
  EXPECT_LT(deep->size(), 200u);
  EXPECT_EQ(0u, deep->find("key.key.key"));
  EXPECT_NE(std::string::npos, deep->find("..."));
}

TEST(JsonNesting, EveryReaderRefusesAHundredThousandLevelsWithTheFileAndPath) {
  const std::string array = Nested(100000);
  const std::string objects = R"({"objects": [)" + Nested(50000, R"({"children": [)", "]}") + "]}";
  const std::string data = R"({"type": "Tests.Reflection.Tuning", "fields": {"count": )" + array + "}}";
  const std::string fields = R"({"count": )" + array + "}";

  std::vector<LoadError> errors;
  Engine::ObjectTreeDesc tree;
  EXPECT_FALSE(Engine::ParseObjectTree(objects, "scenes/deep.json", tree, errors));
  EXPECT_TRUE(tree.objects.empty());
  Engine::DataObjectDesc desc;
  EXPECT_FALSE(Engine::ParseDataObject(data, "data/deep.json", desc, errors));
  Tuning tuning;
  Engine::ReadContext context;
  context.file = "tuning.json";
  context.jsonPath = "fields";
  EXPECT_FALSE(Engine::ReadFields(tuning, fields, context, errors));
  EXPECT_EQ(-1, tuning.count);

  ASSERT_EQ(3u, errors.size());
  const std::string limit = "nested deeper than " + std::to_string(Engine::kMaxJsonNesting) + " levels";
  const char* files[] = {"scenes/deep.json", "data/deep.json", "tuning.json"};
  const char* paths[] = {"objects[0].children[0].children[0]", "fields.count[0][0][0]",
                         "fields.count[0][0][0]"};
  for (std::size_t i = 0; i < errors.size(); ++i) {
    SCOPED_TRACE(errors[i].ToString());
    EXPECT_TRUE(errors[i].IsError());
    EXPECT_EQ(files[i], errors[i].file);
    // Only the start of the path is compared, as the middle of so deep a one is shortened.
    EXPECT_EQ(0u, errors[i].path.find(paths[i]));
    EXPECT_EQ(limit, errors[i].message);
  }
}

TEST(JsonNesting, AMessageQuotesABoundedPrefixOfAnyValue) {
  struct Case {
    std::string value;
    std::string quoted;
  };
  std::string wide = "[0";
  for (int i = 1; i < 100000; ++i) wide += "," + std::to_string(i);
  wide += "]";
  // A cut quote has 48 characters: 45 of the value, written without spaces, then three dots. The
  // deep list is one level short of the limit because the object around it adds one, so it passes
  // the depth check and fails on its type.
  const Case cases[] = {
      {R"({"a": [1, true, null, "x"], "b": {}})", R"({"a":[1,true,null,"x"],"b":{}})"},
      {"3.5", "3.5"},
      {"[]", "[]"},
      {wide, "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,..."},
      {Nested(Engine::kMaxJsonNesting - 1), std::string(45, '[') + "..."},
      {"\"" + std::string(100000, 'q') + "\"", "\"" + std::string(44, 'q') + "..."},
      {R"({"k\"ey": "v\nw"})", R"({"k\"ey":"v\nw"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    Tuning tuning;
    std::vector<LoadError> errors;
    EXPECT_FALSE(Engine::ReadFields(tuning, R"({"count": )" + c.value + "}", {}, errors));
    ASSERT_EQ(1u, errors.size());
    const std::string& message = errors[0].message;
    const std::string found = ", found ";
    ASSERT_NE(std::string::npos, message.find(found)) << message;
    EXPECT_EQ(c.quoted, message.substr(message.find(found) + found.size()));
  }
}

}  // namespace
}  // namespace ReflectionTests
