// Reading authored JSON: field values of every kind, the scene/template format and data asset files.
//
// Sections: error reporting and paths; scalar values; math values; enums and layer masks;
// references; lists, structs and objects; public entry points; scene/template and data files.

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/reflection/field_reader.h"
#include "platform/reflection/json_describe.h"
#include "platform/reflection/json_nesting.h"
#include "platform/reflection/layer_names.h"
#include "platform/reflection/object_tree.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// Error reporting and paths

std::string JoinPath(std::string_view prefix, std::string_view relative) {
  // Either side may be empty, in which case the other is returned unchanged. A dot is added only
  // before a key: "objects[0]" and "name" give "objects[0].name", while "objects" and "[0]" give
  // "objects[0]".
  if (prefix.empty()) return std::string(relative);
  if (relative.empty()) return std::string(prefix);
  std::string path(prefix);
  if (relative.front() != '[') path += '.';
  path += relative;
  return path;
}

std::string Index(std::string_view path, std::size_t index) {
  std::string out(path);
  out += '[';
  out += std::to_string(index);
  out += ']';
  return out;
}

// A short rendering of the value that was found, for messages.
std::string Describe(const Json& value) { return DescribeJson(value); }

// Parse errors and numbers beyond a double's range (out_of_range) both end a parse.
std::string ParseErrorText(const Json::exception& error) {
  // Drop the library's "[json.exception.parse_error.101] " prefix; keep "parse error at line L, column C:
  // ...".
  std::string text = error.what();
  if (auto close = text.find("] "); !text.empty() && text.front() == '[' && close != std::string::npos)
    text = text.substr(close + 2);
  return "invalid JSON: " + text;
}

// Adds one error and returns false when the text nests too deep or does not parse. The nesting
// check must come first, because the readers recurse through the parsed value and rely on its
// depth being bounded.
bool ParseJson(std::string_view text, const std::string& file, const std::string& path, Json& out,
               std::vector<LoadError>& errors) {
  if (std::optional<std::string> deep = FindNestingBeyond(text)) {
    errors.push_back({LoadError::Severity::Error, file, JoinPath(path, *deep), NestingBeyondMessage()});
    return false;
  }
  try {
    // The last two arguments let the parser throw, which the catch below turns into an error
    // entry, and make it skip comments. FindNestingBeyond steps over comments as well, so both see
    // the same structure.
    out = Json::parse(text.begin(), text.end(), nullptr, true, true);
    return true;
  } catch (const Json::exception& error) {
    errors.push_back({LoadError::Severity::Error, file, path, ParseErrorText(error)});
  }
  return false;
}

// Walks one parsed document and writes its values into typed targets. It keeps references to the
// context and the error list, so both must outlive it. The Read functions that return bool have
// already reported the problem when they return false and leave their output untouched, so a
// caller must not report it again.
class Reader {
 public:
  Reader(const ReadContext& context, std::vector<LoadError>& errors) : _context(context), _errors(errors) {}

  bool Ok() const { return _ok; }

  void Error(std::string_view path, std::string message) {
    // Nothing sets this back to true, so one error makes the whole read count as failed, even
    // though the values after it are still read. Warnings do not touch it.
    _ok = false;
    _errors.push_back(
        {LoadError::Severity::Error, _context.file, JoinPath(_context.jsonPath, path), std::move(message)});
  }
  void Warning(std::string_view path, std::string message) {
    _errors.push_back(
        {LoadError::Severity::Warning, _context.file, JoinPath(_context.jsonPath, path), std::move(message)});
  }
  void Expected(std::string_view path, std::string_view what, const Json& found) {
    Error(path, "expected " + std::string(what) + ", found " + Describe(found));
  }

  void ReadValue(void* target, const ValueType& type, const Json& value, const std::string& path);
  void ReadObjectFields(Object& target, const Json& value, const std::string& path);
  void ReadStructFields(void* target, const FieldList& fields, const Json& value, const std::string& path);

  // Scalars, for the file formats as well as for fields.
  bool ReadNumber(const Json& value, const std::string& path, double& out);
  bool ReadFloat(const Json& value, const std::string& path, float& out);
  bool ReadInteger(const Json& value, const std::string& path, std::int64_t min, std::int64_t max,
                   std::int64_t& out, std::string_view what);
  bool ReadLayer(const Json& value, const std::string& path, int& out);
  bool ReadVector(const Json& value, const std::string& path, int count, float* out, std::string_view what);
  bool ReadQuaternion(const Json& value, const std::string& path, Quaternion& out);

 private:
  bool ReadColor(const Json& value, const std::string& path, Color& out);
  bool ReadKey(const Json& value, const std::string& path, CurveKey& out);
  bool ReadCurve(const Json& value, const std::string& path, KeyframedCurve& out);
  bool ReadLayerMask(const Json& value, const std::string& path, LayerMask& out);
  bool ReadEnum(const Json& value, const std::string& path, const ValueType& type, std::int64_t& out);
  void ReadReference(RefBase& target, const ValueType& type, const Json& value, const std::string& path);

  const ReadContext& _context;
  std::vector<LoadError>& _errors;
  bool _ok = true;
};

// ---------------------------------------------------------------------------------------------
// Scalar values

bool Reader::ReadNumber(const Json& value, const std::string& path, double& out) {
  if (value.is_number()) {
    out = value.get<double>();
    return true;
  }
  // JSON has no literals for these; files spell them as strings (step tangents of curves are infinite).
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "Infinity" || text == "+Infinity") {
      out = std::numeric_limits<double>::infinity();
      return true;
    }
    if (text == "-Infinity") {
      out = -std::numeric_limits<double>::infinity();
      return true;
    }
    if (text == "NaN") {
      out = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
  }
  Expected(path, "a number", value);
  return false;
}

bool Reader::ReadFloat(const Json& value, const std::string& path, float& out) {
  double number = 0.0;
  if (!ReadNumber(value, path, number)) return false;
  // Up to half a step above the largest float still rounds to it: written floats read back.
  static const double kLimit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
  // The largest float is 2^128 - 2^104, and half a step more is 2^128 - 2^103. From that limit on
  // a conversion would no longer round down to the largest float, so the limit itself is refused.
  // The finite test lets a spelled "Infinity" through.
  if (std::isfinite(number) && std::fabs(number) >= kLimit) {
    Error(path, "expected a number in the range of a 32-bit float, found " + Describe(value));
    return false;
  }
  out = static_cast<float>(number);
  return true;
}

// Accepts a value from min to max, both included, and uses what in the message, as in "an integer
// from 0 to 4294967295". The parser stores whole numbers as unsigned or signed and others as
// floating point, hence three branches.
bool Reader::ReadInteger(const Json& value, const std::string& path, std::int64_t min, std::int64_t max,
                         std::int64_t& out, std::string_view what) {
  std::string expected = std::string(what) + " from " + std::to_string(min) + " to " + std::to_string(max);
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    // Compared as unsigned, so a number beyond the signed range, such as 18446744073709551615, is
    // refused and not wrapped to -1. The lower bound is not tested in this branch: it relies on
    // min being zero or less, as it is for each caller here.
    if (number > static_cast<std::uint64_t>(max)) {
      Expected(path, expected, value);
      return false;
    }
    out = static_cast<std::int64_t>(number);
    return true;
  }
  if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (number < min || number > max) {
      Expected(path, expected, value);
      return false;
    }
    out = number;
    return true;
  }
  if (value.is_number_float()) {
    // 3.0 is an integer written loosely; 3.5 is not.
    double number = value.get<double>();
    // The last bound lies just under 2^53, up to which a double holds every integer exactly. It
    // also keeps the cast below in range when max is the 64-bit limit, whose double form is
    // rounded up. So 1e3 reads as 1000, while 1e20 is refused.
    if (std::trunc(number) == number && number >= static_cast<double>(min) &&
        number <= static_cast<double>(max) && std::fabs(number) < 9.0e15) {
      out = static_cast<std::int64_t>(number);
      return true;
    }
  }
  Expected(path, expected, value);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Math values

constexpr const char* kAxes[] = {"x", "y", "z", "w"};

// Reads count floats, at most four, which is the size of the local buffer and of the axis names.
// An array must have exactly count elements, but an object may leave axes out and gets zero for
// them: with count 3, {"y": 2} gives (0, 2, 0).
bool Reader::ReadVector(const Json& value, const std::string& path, int count, float* out,
                        std::string_view what) {
  float result[4] = {};
  if (value.is_array()) {
    if (value.size() != static_cast<std::size_t>(count)) {
      Expected(path, what, value);
      return false;
    }
    for (int i = 0; i < count; ++i)
      if (!ReadFloat(value[static_cast<std::size_t>(i)], Index(path, static_cast<std::size_t>(i)), result[i]))
        return false;
  } else if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      int axis = -1;
      for (int i = 0; i < count; ++i)
        if (key == kAxes[i]) axis = i;
      // Only the first count axes are known, so "w" in a three-axis vector lands here and is
      // skipped with a warning.
      if (axis < 0) {
        Warning(JoinPath(path, key), "unknown key '" + key + "' ignored");
        continue;
      }
      if (!ReadFloat(item, JoinPath(path, key), result[axis])) return false;
    }
  } else {
    Expected(path, what, value);
    return false;
  }
  // Copied only once every component has been read, so a failure halfway does not leave a mix of
  // old and new numbers in out.
  std::memcpy(out, result, sizeof(float) * static_cast<std::size_t>(count));
  return true;
}

bool Reader::ReadQuaternion(const Json& value, const std::string& path, Quaternion& out) {
  constexpr std::string_view kWhat = "a quaternion {\"x\", \"y\", \"z\", \"w\"} or Euler degrees [x, y, z]";
  // An array is taken as Euler degrees and so must have three elements. One with four matches
  // neither form and is reported at the end.
  if (value.is_array() && value.size() == 3) {
    float angles[3];
    if (!ReadVector(value, path, 3, angles, kWhat)) return false;
    out = Quaternion::Euler(angles[0], angles[1], angles[2]);
    return true;
  }
  if (value.is_object()) {
    // All four parts must be present. ReadVector would fill a missing one with zero, which for a
    // rotation means a different orientation.
    for (const char* axis : kAxes)
      if (!value.contains(axis)) {
        Error(path, std::string("expected ") + std::string(kWhat) + ", '" + axis + "' is missing");
        return false;
      }
    float q[4];
    if (!ReadVector(value, path, 4, q, kWhat)) return false;
    out = Quaternion(q[0], q[1], q[2], q[3]);
    return true;
  }
  Expected(path, kWhat, value);
  return false;
}

// Returns the digit's value from 0 to 15, or -1 for any other character, which the caller must
// check before combining digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Reader::ReadColor(const Json& value, const std::string& path, Color& out) {
  constexpr std::string_view kWhat = "a colour [r, g, b, a], [r, g, b] or \"#RRGGBBAA\"";
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() == 7 || text.size() == 9) {
      if (text[0] == '#') {
        float channels[4] = {0, 0, 0, 1};
        bool valid = true;
        // Each round reads the two digits after position i, and the bound stops before the text
        // runs out. "#FF8000" gives 255, 128 and 0, stored as 1, about 0.502 and 0. With seven
        // characters the alpha keeps its preset 1; nine add a fourth round that replaces it.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
          int high = HexDigit(text[i + 1]);
          int low = HexDigit(text[i + 2]);
          if (high < 0 || low < 0)
            valid = false;
          else
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        if (valid) {
          out = Color(channels[0], channels[1], channels[2], channels[3]);
          return true;
        }
      }
    }
    Expected(path, kWhat, value);
    return false;
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i)
      if (!ReadFloat(value[i], Index(path, i), c[i])) return false;
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
  }
  if (value.is_object()) {
    // Channels that the object leaves out keep these values, so {"r": 1} is opaque red.
    float c[4] = {0, 0, 0, 1};
    constexpr const char* kChannels[] = {"r", "g", "b", "a"};
    for (const auto& [key, item] : value.items()) {
      int channel = -1;
      for (int i = 0; i < 4; ++i)
        if (key == kChannels[i]) channel = i;
      if (channel < 0) {
        Warning(JoinPath(path, key), "unknown key '" + key + "' ignored");
        continue;
      }
      if (!ReadFloat(item, JoinPath(path, key), c[channel])) return false;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
  }
  Expected(path, kWhat, value);
  return false;
}

bool Reader::ReadKey(const Json& value, const std::string& path, CurveKey& out) {
  CurveKey key;
  // Two elements give time and value and leave both tangents as CurveKey sets them; four give the
  // tangents too. Three are refused, since one tangent alone would be ambiguous.
  if (value.is_array() && (value.size() == 2 || value.size() == 4)) {
    float* parts[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    for (std::size_t i = 0; i < value.size(); ++i)
      if (!ReadFloat(value[i], Index(path, i), *parts[i])) return false;
    out = key;
    return true;
  }
  if (value.is_object()) {
    struct Part {
      const char* name;
      float* target;
    };
    const Part parts[] = {{"time", &key.time},
                          {"value", &key.value},
                          {"inTangent", &key.inTangent},
                          {"outTangent", &key.outTangent}};
    for (const auto& [name, item] : value.items()) {
      const Part* part = nullptr;
      for (const auto& p : parts)
        if (name == p.name) part = &p;
      if (!part) {
        Warning(JoinPath(path, name), "unknown key '" + name + "' ignored");
        continue;
      }
      if (!ReadFloat(item, JoinPath(path, name), *part->target)) return false;
    }
    out = key;
    return true;
  }
  Expected(path, "a key {\"time\", \"value\", \"inTangent\", \"outTangent\"} or [time, value, in, out]",
           value);
  return false;
}

// Accepts an object with "keys" or the bare list of keys. In the object form the path grows by
// "keys", so an error in the second key reads "keys[1]" below the curve's own path.
bool Reader::ReadCurve(const Json& value, const std::string& path, KeyframedCurve& out) {
  const Json* keys = &value;
  std::string keysPath = path;
  if (value.is_object()) {
    for (const auto& [name, item] : value.items())
      if (name != "keys") Warning(JoinPath(path, name), "unknown key '" + name + "' ignored");
    auto it = value.find("keys");
    if (it == value.end()) {
      Error(path, "expected a curve {\"keys\": [...]}, 'keys' is missing");
      return false;
    }
    keys = &*it;
    keysPath = JoinPath(path, "keys");
  }
  if (!keys->is_array()) {
    Expected(keysPath, "a curve {\"keys\": [...]} or a list of keys", *keys);
    return false;
  }
  std::vector<CurveKey> frames;
  frames.reserve(keys->size());
  // A bad key does not stop the loop, so every bad key of the curve is reported in one read.
  bool allRead = true;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    CurveKey key;
    if (ReadKey((*keys)[i], Index(keysPath, i), key))
      frames.push_back(key);
    else
      allRead = false;
  }
  // A curve missing keys would change shape silently; keep the default instead.
  if (!allRead) return false;
  out.SetKeys(std::move(frames));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Enums and layer masks

bool Reader::ReadLayer(const Json& value, const std::string& path, int& out) {
  if (value.is_string()) {
    int layer = LayerNames::Find(value.get_ref<const std::string&>());
    if (layer < 0) {
      Error(path, "expected a layer number from 0 to 31 or a layer name, found the unknown layer " +
                      Describe(value));
      return false;
    }
    out = layer;
    return true;
  }
  std::int64_t number = 0;
  // The bounds make a numeric layer usable as a bit position in a 32-bit mask, which ReadLayerMask
  // depends on when it shifts.
  if (!ReadInteger(value, path, 0, LayerNames::kCount - 1, number, "a layer name or number")) return false;
  out = static_cast<int>(number);
  return true;
}

bool Reader::ReadLayerMask(const Json& value, const std::string& path, LayerMask& out) {
  if (value.is_number()) {
    // Both the unsigned form and the signed one (-1 for every layer) are in use.
    std::int64_t number = 0;
    // The range runs from the lowest signed to the highest unsigned 32-bit number, so that either
    // spelling of the same bits is accepted.
    if (!ReadInteger(value, path, std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::uint32_t>::max(), number, "a layer mask"))
      return false;
    // The conversion keeps the low 32 bits: -1 becomes 4294967295, the same mask as writing that
    // number out.
    out.value = static_cast<std::uint32_t>(number);
    return true;
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    // A layer that really bears one of these two names takes precedence; the words have their
    // special meaning only when no such layer is found.
    if (LayerNames::Find(text) < 0 && (text == "Everything" || text == "Nothing")) {
      out = text == "Everything" ? LayerMask::Everything() : LayerMask{};
      return true;
    }
    int layer = 0;
    if (!ReadLayer(value, path, layer)) return false;
    out = LayerMask::Of(layer);
    return true;
  }
  if (value.is_array()) {
    LayerMask mask;
    for (std::size_t i = 0; i < value.size(); ++i) {
      int layer = 0;
      if (!ReadLayer(value[i], Index(path, i), layer)) return false;
      // Each layer sets its own bit, so layers 0 and 3 contribute 1 and 8, and naming a layer
      // twice changes nothing. The mask is built locally, so one bad entry leaves the target's
      // mask as it was.
      mask.value |= 1u << layer;
    }
    out = mask;
    return true;
  }
  Expected(path, "a layer mask: a number or a list of layer names or numbers", value);
  return false;
}

// Turns a member name, a flags text or a number into a 64-bit value that is known to fit the
// enumeration's storage. Without enum info, names cannot be resolved and only numbers are
// accepted.
bool Reader::ReadEnum(const Json& value, const std::string& path, const ValueType& type, std::int64_t& out) {
  const EnumInfo* info = type.enumInfo ? type.enumInfo() : nullptr;
  std::int64_t min = 0;
  std::int64_t max = 0;
  // The limits follow from the storage size: one signed byte gives -128 to 127, one unsigned byte
  // 0 to 255. Eight bytes are handled apart because the shift would overflow. An unsigned 8-byte
  // enumeration stops at the signed maximum, since values travel as signed 64-bit integers.
  if (type.enumSigned) {
    max = type.enumSize >= 8 ? std::numeric_limits<std::int64_t>::max()
                             : (std::int64_t{1} << (type.enumSize * 8 - 1)) - 1;
    min = -max - 1;
  } else {
    max = type.enumSize >= 8 ? std::numeric_limits<std::int64_t>::max()
                             : static_cast<std::int64_t>((std::uint64_t{1} << (type.enumSize * 8)) - 1);
  }
  std::string names;
  if (info)
    for (const auto& [name, member] : info->members) names += (names.empty() ? "" : ", ") + name;
  std::string kind = info && info->isFlags ? "flags of " : "a member of ";
  std::string what =
      kind + (info ? info->name : std::string("the enumeration")) + " (" + names + ") or a number";
  if (value.is_string()) {
    std::int64_t parsed = 0;
    // A parsed name is held to the same range as a number, because WriteEnum cuts the value to the
    // storage size without a check.
    if (!info || !info->TryParse(value.get_ref<const std::string&>(), parsed) || parsed < min ||
        parsed > max) {
      Expected(path, what, value);
      return false;
    }
    out = parsed;
    return true;
  }
  if (value.is_number()) return ReadInteger(value, path, min, max, out, what);
  Expected(path, what, value);
  return false;
}

// Stores the value in as many bytes as the enumeration occupies. The concrete type is unknown
// here, so the bytes are copied and not assigned through a typed pointer. Going through the
// unsigned type keeps the low bits: -1 in one byte is stored as 255, which a signed enumeration
// reads back as -1.
void WriteEnum(void* target, const ValueType& type, std::int64_t value) {
  switch (type.enumSize) {
    case 1: {
      auto v = static_cast<std::uint8_t>(value);
      std::memcpy(target, &v, 1);
      break;
    }
    case 2: {
      auto v = static_cast<std::uint16_t>(value);
      std::memcpy(target, &v, 2);
      break;
    }
    case 4: {
      auto v = static_cast<std::uint32_t>(value);
      std::memcpy(target, &v, 4);
      break;
    }
    default:
      std::memcpy(target, &value, 8);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// References

void Reader::ReadReference(RefBase& target, const ValueType& type, const Json& value,
                           const std::string& path) {
  // The target is changed in just two places: null resets it, and the last line sets it once
  // everything has been checked. Each failure returns before that and leaves the earlier reference
  // in place.
  const TypeInfo& wanted = type.referenceTarget();
  constexpr std::string_view kWhat =
      "a reference {\"ref\": \"Root/Child\"}, {\"asset\": \"address\"} or null";
  if (value.is_null()) {
    target.Reset();
    return;
  }
  if (!value.is_object() || (!value.contains("ref") && !value.contains("asset"))) {
    Expected(path, kWhat, value);
    return;
  }
  for (const auto& [key, item] : value.items())
    if (key != "ref" && key != "asset" && key != "component")
      Warning(JoinPath(path, key), "unknown key '" + key + "' ignored");

  Object* found = nullptr;
  // When both "ref" and "asset" are given, "ref" decides and the asset is not loaded. The
  // "component" key has an effect only together with "ref".
  if (auto it = value.find("ref"); it != value.end()) {
    if (!it->is_string()) {
      Expected(JoinPath(path, "ref"), "a path \"Root/Child\"", *it);
      return;
    }
    const auto& objectPath = it->get_ref<const std::string&>();
    // The context may leave its callbacks unset. That is reported as an error here, because
    // calling an empty std::function would throw.
    if (!_context.findObject) {
      Error(path, "a reference by path needs a scene or template file, found '" + objectPath + "'");
      return;
    }
    SceneObject* object = _context.findObject(objectPath);
    if (!object) {
      Error(path, "expected a path to an object of this file, found no object at '" + objectPath + "'");
      return;
    }
    const TypeInfo* componentType = nullptr;
    if (auto c = value.find("component"); c != value.end()) {
      if (!c->is_string()) {
        Expected(JoinPath(path, "component"), "a component type name", *c);
        return;
      }
      componentType = TypeRegistry::Find(c->get_ref<const std::string&>());
      // The name must be known to TypeRegistry and denote a component; any other registered type
      // is refused at the "component" key.
      if (!componentType || !componentType->IsA(Component::StaticType())) {
        Error(JoinPath(path, "component"), "expected a component type name, found " + Describe(*c));
        return;
      }
    } else if (wanted.IsA(Component::StaticType())) {
      // Without an explicit type the field's own type chooses, so a field that refers to a
      // component needs only the object's path. An explicit "component" is useful where the
      // field's type is more general than the component meant.
      componentType = &wanted;
    }
    if (componentType) {
      found = object->GetComponent(*componentType);
      if (!found) {
        Error(path,
              "expected an object with a " + componentType->FullName() + ", '" + objectPath + "' has none");
        return;
      }
    } else {
      // Neither the file nor the field asks for a component, so the reference goes to the object
      // itself.
      found = object;
    }
  } else {
    const Json& address = value["asset"];
    if (!address.is_string()) {
      Expected(JoinPath(path, "asset"), "an asset address", address);
      return;
    }
    const auto& text = address.get_ref<const std::string&>();
    if (!_context.loadAsset) {
      Error(path, "an asset reference needs an asset store, found '" + text + "'");
      return;
    }
    std::string error;
    found = _context.loadAsset(text, wanted, error);
    if (!found) {
      Error(path, "expected a loadable " + wanted.FullName() + " asset at '" + text + "'" +
                      (error.empty() ? std::string() : ": " + error));
      return;
    }
  }
  // Paths, explicit components and assets all pass this check. It stops, for example, an
  // explicitly named component that exists on the object but does not fit the field's type.
  if (!found->GetType().IsA(wanted)) {
    Error(path,
          "expected a reference to a " + wanted.FullName() + ", found a " + found->GetType().FullName());
    return;
  }
  target.SetObject(found);
}

// ---------------------------------------------------------------------------------------------
// Values, lists, structs and objects

void Reader::ReadValue(void* target, const ValueType& type, const Json& value, const std::string& path) {
  // The casts below are unchecked, so target must point at storage of exactly the kind that type
  // describes. Numbers, math values, masks and enumerations are read into a local and stored only
  // on success, which is how a bad value leaves the default standing.
  switch (type.kind) {
    case ValueKind::Bool:
      if (value.is_boolean())
        *static_cast<bool*>(target) = value.get<bool>();
      else
        Expected(path, "true or false", value);
      return;
    case ValueKind::Int32: {
      std::int64_t v = 0;
      if (ReadInteger(value, path, std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max(), v, "an integer"))
        *static_cast<std::int32_t*>(target) = static_cast<std::int32_t>(v);
      return;
    }
    case ValueKind::UInt32: {
      std::int64_t v = 0;
      if (ReadInteger(value, path, 0, std::numeric_limits<std::uint32_t>::max(), v, "an integer"))
        *static_cast<std::uint32_t*>(target) = static_cast<std::uint32_t>(v);
      return;
    }
    case ValueKind::Int64: {
      std::int64_t v = 0;
      if (ReadInteger(value, path, std::numeric_limits<std::int64_t>::min(),
                      std::numeric_limits<std::int64_t>::max(), v, "an integer"))
        *static_cast<std::int64_t*>(target) = v;
      return;
    }
    case ValueKind::Float: {
      float v = 0;
      if (ReadFloat(value, path, v)) *static_cast<float*>(target) = v;
      return;
    }
    case ValueKind::Double: {
      double v = 0;
      if (ReadNumber(value, path, v)) *static_cast<double*>(target) = v;
      return;
    }
    case ValueKind::String:
      // Null is accepted here and empties the string. Lists and references treat null in the same
      // way, while numbers and booleans report it as an error.
      if (value.is_string())
        *static_cast<std::string*>(target) = value.get<std::string>();
      else if (value.is_null())
        static_cast<std::string*>(target)->clear();
      else
        Expected(path, "a string", value);
      return;
    case ValueKind::Vector2: {
      float v[2];
      if (ReadVector(value, path, 2, v, "a vector [x, y]"))
        *static_cast<Vector2*>(target) = Vector2(v[0], v[1]);
      return;
    }
    case ValueKind::Vector3: {
      float v[3];
      if (ReadVector(value, path, 3, v, "a vector [x, y, z]"))
        *static_cast<Vector3*>(target) = Vector3(v[0], v[1], v[2]);
      return;
    }
    case ValueKind::Vector4: {
      float v[4];
      if (ReadVector(value, path, 4, v, "a vector [x, y, z, w]"))
        *static_cast<Vector4*>(target) = Vector4(v[0], v[1], v[2], v[3]);
      return;
    }
    case ValueKind::Quaternion: {
      Quaternion q;
      if (ReadQuaternion(value, path, q)) *static_cast<Quaternion*>(target) = q;
      return;
    }
    case ValueKind::Color: {
      Color c;
      if (ReadColor(value, path, c)) *static_cast<Color*>(target) = c;
      return;
    }
    case ValueKind::Curve: {
      KeyframedCurve curve;
      if (ReadCurve(value, path, curve)) *static_cast<KeyframedCurve*>(target) = std::move(curve);
      return;
    }
    case ValueKind::LayerMask: {
      LayerMask mask;
      if (ReadLayerMask(value, path, mask)) *static_cast<LayerMask*>(target) = mask;
      return;
    }
    case ValueKind::Enum: {
      std::int64_t v = 0;
      if (ReadEnum(value, path, type, v)) WriteEnum(target, type, v);
      return;
    }
    case ValueKind::Reference:
      ReadReference(*static_cast<RefBase*>(target), type, value, path);
      return;
    case ValueKind::List: {
      if (value.is_null()) {
        // Null gives an empty list, the same result as [].
        type.listResize(target, 0);
        return;
      }
      if (!value.is_array()) {
        Expected(path, "a list [...]", value);
        return;
      }
      // Elements that fail keep their default value, so indices stay where the file put them.
      type.listResize(target, 0);
      type.listResize(target, value.size());
      // Each element is read on its own and may fail on its own. For a list of integers, [1, "x",
      // 3] still has three elements: the first and last are read, the middle one keeps its
      // default, and the error path ends in "[1]".
      for (std::size_t i = 0; i < value.size(); ++i)
        ReadValue(type.listAt(target, i), *type.element, value[i], Index(path, i));
      return;
    }
    case ValueKind::Struct:
      ReadStructFields(target, *type.structFields(), value, path);
      return;
  }
}

// Reads the members that the JSON names and leaves the others as they are, so a struct may be
// given in part. Nested structs and lists come back through ReadValue with a longer path.
void Reader::ReadStructFields(void* target, const FieldList& fields, const Json& value,
                              const std::string& path) {
  if (!value.is_object()) {
    Expected(path, "an object {...}", value);
    return;
  }
  for (const auto& [name, item] : value.items()) {
    const FieldInfo* field = nullptr;
    for (const auto& f : fields.fields)
      if (f.name == name) field = &f;
    if (!field) {
      Warning(JoinPath(path, name), "unknown field '" + name + "' ignored");
      continue;
    }
    ReadValue(field->address(target), *field->type, item, JoinPath(path, name));
  }
}

void Reader::ReadObjectFields(Object& target, const Json& value, const std::string& path) {
  if (!value.is_object()) {
    Expected(path, "an object of fields {...}", value);
    return;
  }
  // Fields are looked up through the target's own runtime type, so a caller that holds only an
  // Object reference still reaches the fields of the derived class.
  const TypeInfo& type = target.GetType();
  for (const auto& [name, item] : value.items()) {
    const FieldInfo* field = type.FindField(name);
    if (!field) {
      Warning(JoinPath(path, name), "unknown field '" + name + "' of " + type.FullName() + " ignored");
      continue;
    }
    // Field addresses are computed from the Object base, so the pointer is passed as an Object
    // without a cast to the derived class. Fields that the JSON does not name keep their current
    // value.
    ReadValue(field->address(static_cast<void*>(&target)), *field->type, item, JoinPath(path, name));
  }
}

// The parsed text stays alive as long as any field source made from it.
FieldSource MakeFieldSource(std::shared_ptr<const Json> document, const Json* node, std::string path) {
  // Returns a callable that reads the fields later, with the context given at that time. This lets
  // a file be parsed first and its references be resolved once the objects they name exist. The
  // node pointer aims into the document, so the callable holds a share of the document to keep the
  // pointer valid.
  return [document = std::move(document), node, path = std::move(path)](
             Object& target, const ReadContext& context, std::vector<LoadError>& errors) {
    // The caller's context is copied so that its path can be replaced by the place where these
    // fields sit in the file. The fields are then read with an empty relative path, and the Reader
    // puts this one in front of each message.
    ReadContext located = context;
    located.jsonPath = path;
    Reader reader(located, errors);
    // An exception from the JSON library is turned into an error entry here, so the caller sees a
    // false result. Fields read before it keep their new values.
    try {
      reader.ReadObjectFields(target, *node, "");
    } catch (const Json::exception& error) {
      reader.Error("", std::string("unreadable value: ") + error.what());
    }
    return reader.Ok();
  };
}

// ---------------------------------------------------------------------------------------------
// Scene/template files

void ReadOptionalString(Reader& reader, const Json& value, const std::string& path,
                        std::optional<std::string>& out) {
  // Null is an error here, unlike in a string field; a key that should have no value has to be
  // left out.
  if (value.is_string())
    out = value.get<std::string>();
  else
    reader.Expected(path, "a string", value);
}

ComponentDesc ParseComponent(Reader& reader, const std::shared_ptr<const Json>& document, const Json& value,
                             const std::string& path, bool& valid) {
  ComponentDesc desc;
  desc.jsonPath = path;
  // Stays false until a type name has been found, and the caller drops the component while it is
  // false. Later mistakes in "enabled" or "fields" are reported but keep the component.
  valid = false;
  if (!value.is_object()) {
    reader.Expected(path, "a component {\"type\": ..., \"fields\": {...}}", value);
    return desc;
  }
  // Looked up before the loop, so the type may stand anywhere among the keys.
  auto type = value.find("type");
  if (type == value.end() || !type->is_string()) {
    if (type == value.end())
      reader.Error(path, "expected a component with a \"type\", it has none");
    else
      reader.Expected(JoinPath(path, "type"), "a component type name", *type);
    return desc;
  }
  desc.type = type->get<std::string>();
  valid = true;
  for (const auto& [key, item] : value.items()) {
    std::string itemPath = JoinPath(path, key);
    if (key == "type") continue;
    if (key == "enabled") {
      if (item.is_boolean())
        desc.enabled = item.get<bool>();
      else
        reader.Expected(itemPath, "true or false", item);
    } else if (key == "fields") {
      // The fields are only wrapped here, not read, so mistakes inside them show up when the
      // source is called. The address of item is that of the value inside document, which is why
      // it can be kept past this loop. Null counts as no fields.
      if (item.is_object())
        desc.fields = MakeFieldSource(document, &item, itemPath);
      else if (!item.is_null())
        reader.Expected(itemPath, "an object of fields {...}", item);
    } else {
      reader.Warning(itemPath, "unknown key '" + key + "' ignored");
    }
  }
  return desc;
}

// Returns false only when the value is not a JSON object. A bad key is reported and leaves its
// member of desc as it was, and the remaining keys are still read, so a caller can get a usable
// description along with errors.
bool ParseObject(Reader& reader, const std::shared_ptr<const Json>& document, const Json& value,
                 const std::string& path, ObjectDesc& desc) {
  desc.jsonPath = path;
  if (!value.is_object()) {
    reader.Expected(path, "an object {\"name\": ..., \"components\": [...]}", value);
    return false;
  }
  for (const auto& [key, item] : value.items()) {
    std::string itemPath = JoinPath(path, key);
    if (key == "name") {
      ReadOptionalString(reader, item, itemPath, desc.name);
    } else if (key == "active") {
      if (item.is_boolean())
        desc.active = item.get<bool>();
      else
        reader.Expected(itemPath, "true or false", item);
    } else if (key == "layer") {
      int layer = 0;
      // The description changes only after a successful read, so a bad layer looks the same as an
      // absent one to whoever builds the object.
      if (reader.ReadLayer(item, itemPath, layer)) desc.layer = layer;
    } else if (key == "tag") {
      ReadOptionalString(reader, item, itemPath, desc.tag);
    } else if (key == "position" || key == "scale") {
      float v[3];
      if (reader.ReadVector(item, itemPath, 3, v, "a vector [x, y, z]"))
        (key == "position" ? desc.position : desc.scale) = Vector3(v[0], v[1], v[2]);
    } else if (key == "rotation") {
      Quaternion q;
      if (reader.ReadQuaternion(item, itemPath, q)) desc.rotation = q;
    } else if (key == "template") {
      ReadOptionalString(reader, item, itemPath, desc.templateAddress);
    } else if (key == "components") {
      if (!item.is_array()) {
        reader.Expected(itemPath, "a list of components [...]", item);
        continue;
      }
      for (std::size_t i = 0; i < item.size(); ++i) {
        bool valid = false;
        // The path uses the position in the file, even though components without a valid type are
        // left out of desc. After a dropped entry 0, the component at file index 1 is stored first
        // but is still reported as "components[1]".
        ComponentDesc component = ParseComponent(reader, document, item[i], Index(itemPath, i), valid);
        if (valid) desc.components.push_back(std::move(component));
      }
    } else if (key == "children") {
      if (!item.is_array()) {
        reader.Expected(itemPath, "a list of objects [...]", item);
        continue;
      }
      for (std::size_t i = 0; i < item.size(); ++i) {
        ObjectDesc child;
        // Recurses once per level of children. The depth is bounded because ParseJson has already
        // refused text that nests too deeply. A child that is not an object is left out, and its
        // siblings are still read.
        if (ParseObject(reader, document, item[i], Index(itemPath, i), child))
          desc.children.push_back(std::move(child));
      }
    } else {
      reader.Warning(itemPath, "unknown key '" + key + "' ignored");
    }
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public entry points

bool ReadFields(Object& target, std::string_view jsonText, const ReadContext& context,
                std::vector<LoadError>& errors) {
  Json document;
  // The context's path goes straight to ParseJson, since no Reader exists yet to put it in front
  // of the message.
  if (!ParseJson(jsonText, context.file, context.jsonPath, document, errors)) return false;
  Reader reader(context, errors);
  try {
    // The relative path starts empty because the Reader adds the context's path to each message;
    // passing it here too would show it twice.
    reader.ReadObjectFields(target, document, "");
  } catch (const Json::exception& error) {
    reader.Error("", std::string("unreadable value: ") + error.what());
  }
  return reader.Ok();
}

bool ReadValue(void* target, const ValueType& type, std::string_view jsonText, const ReadContext& context,
               std::vector<LoadError>& errors) {
  Json document;
  if (!ParseJson(jsonText, context.file, context.jsonPath, document, errors)) return false;
  Reader reader(context, errors);
  try {
    // The document's root is the value itself, so any JSON form can stand here, not just an
    // object. The target must match type, as for the member function of the same name.
    reader.ReadValue(target, type, document, "");
  } catch (const Json::exception& error) {
    reader.Error("", std::string("unreadable value: ") + error.what());
  }
  return reader.Ok();
}

// Builds descriptions only and creates no scene objects. False means that the file as a whole was
// unusable: bad syntax, nesting too deep, no "objects" list, or a library exception. Mistakes
// inside single objects still give true, so a caller that cares about them has to look at errors
// as well.
bool ParseObjectTree(std::string_view jsonText, std::string_view file, ObjectTreeDesc& out,
                     std::vector<LoadError>& errors) {
  out.file = std::string(file);
  out.objects.clear();
  // Shared because each field source made below keeps the parsed document alive after this
  // function returns.
  auto document = std::make_shared<Json>();
  if (!ParseJson(jsonText, out.file, "", *document, errors)) return false;
  // Only the file name is set, since no references are resolved at this stage. The field sources
  // get their own context, with its callbacks, when they are called.
  ReadContext context;
  context.file = out.file;
  Reader reader(context, errors);
  try {
    // The lookup is made only on an object; any other root takes the end iterator and fails the
    // test below.
    auto objects = document->is_object() ? document->find("objects") : document->end();
    if (!document->is_object() || objects == document->end() || !objects->is_array()) {
      // The error points at "objects" when the key exists but is not a list, and at the root of
      // the file when it is absent or the root is not an object.
      reader.Error(document->is_object() && objects != document->end() ? "objects" : "",
                   "expected a scene file {\"objects\": [...]}, found " + Describe(*document));
      return false;
    }
    for (const auto& [key, item] : document->items())
      if (key != "objects") reader.Warning(key, "unknown key '" + key + "' ignored");
    for (std::size_t i = 0; i < objects->size(); ++i) {
      ObjectDesc desc;
      if (ParseObject(reader, document, (*objects)[i], Index("objects", i), desc))
        out.objects.push_back(std::move(desc));
    }
  } catch (const Json::exception& error) {
    reader.Error("", std::string("unreadable file: ") + error.what());
    return false;
  }
  return true;
}

bool ParseDataObject(std::string_view jsonText, std::string_view file, DataObjectDesc& out,
                     std::vector<LoadError>& errors) {
  // Resets the whole description first, so nothing from an earlier use survives, even when parsing
  // fails.
  out = DataObjectDesc{};
  out.file = std::string(file);
  auto document = std::make_shared<Json>();
  if (!ParseJson(jsonText, out.file, "", *document, errors)) return false;
  ReadContext context;
  context.file = out.file;
  Reader reader(context, errors);
  if (!document->is_object()) {
    reader.Expected("", "a data asset {\"type\": ..., \"fields\": {...}}", *document);
    return false;
  }
  try {
    // The keys may come in any order and each is optional here. A file without "type" still gives
    // true and leaves that member unset, so the caller has to check for it.
    for (const auto& [key, item] : document->items()) {
      if (key == "type")
        ReadOptionalString(reader, item, key, out.type);
      else if (key == "name")
        ReadOptionalString(reader, item, key, out.name);
      else if (key == "guid")
        ReadOptionalString(reader, item, key, out.guid);
      else if (key == "fields") {
        // As with components, the fields are wrapped for later reading, and null means there are
        // none. The key itself serves as the path, because "fields" sits at the top of the file.
        if (item.is_object())
          out.fields = MakeFieldSource(document, &item, key);
        else if (!item.is_null())
          reader.Expected(key, "an object of fields {...}", item);
      } else {
        reader.Warning(key, "unknown key '" + key + "' ignored");
      }
    }
  } catch (const Json::exception& error) {
    reader.Error("", std::string("unreadable file: ") + error.what());
    return false;
  }
  return true;
}

}  // namespace Engine
