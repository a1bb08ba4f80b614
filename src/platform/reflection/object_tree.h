#pragma once
// The scene and template file format, parsed into plain descriptions:
//
//   { "objects": [
//     { "name": "Game", "active": true, "layer": 0, "tag": "Untagged",
//       "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//       "components": [ { "type": "Full.Type.Name", "enabled": true, "fields": { } } ],
//       "children": [ ],
//       "template": "templates/racer.json" } ] }
//
// "template" makes the object an instance of that template file; its own keys then override the
// template's name, active flag, layer, tag and transform, a listed component overrides (field by
// field) the template root's component of the same type, and listed children are added. A template
// file holds exactly one object. "layer" is a number or a layer name.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/reflection/field_reader.h"
#include "platform/reflection/load_error.h"

namespace Engine {

class Object;

// Reads one component's "fields" object of a parsed file into a target (the parsed text is kept
// alive by the function).
using FieldSource =
    std::function<bool(Object& target, const ReadContext& context, std::vector<LoadError>& errors)>;

struct ComponentDesc {
  std::string type;  // as written: full or unambiguous short name
  std::optional<bool> enabled;
  std::string jsonPath;  // "objects[0].components[1]"
  FieldSource fields;    // empty when the component lists no fields
};

struct ObjectDesc {
  std::string jsonPath;  // "objects[0].children[2]"
  std::optional<std::string> name;
  std::optional<bool> active;
  std::optional<int> layer;
  std::optional<std::string> tag;
  std::optional<Vector3> position;
  std::optional<Quaternion> rotation;
  std::optional<Vector3> scale;
  std::optional<std::string> templateAddress;
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
};

struct ObjectTreeDesc {
  std::string file;
  std::vector<ObjectDesc> objects;
};

// Parses the format above. False, with errors, when the text is not JSON or has no "objects" list;
// bad entries inside are reported and skipped (or fall back to defaults) and parsing goes on.
bool ParseObjectTree(std::string_view jsonText, std::string_view file, ObjectTreeDesc& out,
                     std::vector<LoadError>& errors);

// A data asset file: { "type": "Full.Type.Name", "name": "..", "guid": "..", "fields": { } }.
struct DataObjectDesc {
  std::string file;
  std::optional<std::string> type;
  std::optional<std::string> name;
  std::optional<std::string> guid;
  FieldSource fields;  // empty when there are no fields
};

bool ParseDataObject(std::string_view jsonText, std::string_view file, DataObjectDesc& out,
                     std::vector<LoadError>& errors);

}  // namespace Engine
