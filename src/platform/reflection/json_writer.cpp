// Writing reflected values, objects and object trees as JSON, in the forms json_reader.cpp reads.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/reflection/field_writer.h"
#include "platform/reflection/object_tree_writer.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// A negative indent gives the library's compact single-line form, while 0 still breaks lines. The
// replace handler writes U+FFFD for invalid UTF-8; the default strict handler would throw, so one
// bad name would lose the whole document.
std::string Dump(const Json& value, int indent) {
  return value.dump(indent < 0 ? -1 : indent, ' ', false, Json::error_handler_t::replace);
}

// JSON has no literals for these values and the library would dump them as null, so they become
// strings. NaN must be tested first: it fails value > 0 and would otherwise come out as
// "-Infinity".
Json NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

// The shortest decimal that reads back as the same float, carried as the double of that decimal so
// the JSON shows "0.1" rather than the float's exact binary value.
Json FloatJson(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  char buffer[32];
  // to_chars writes no terminator, which strtod needs, so one byte of the buffer is held back for
  // it.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
  *result.ptr = '\0';
  // For 0.1f the buffer holds "0.1" and strtod gives the double 0.1. Widening the float directly
  // would give about 0.10000000149 and print all those digits.
  double shortest = std::strtod(buffer, nullptr);
  // Whole numbers without a fraction, except -0, which only a float form keeps.
  bool negativeZero = shortest == 0.0 && std::signbit(shortest);
  // 3.0f is written as 3, while 0.5f stays 0.5. The 1e15 bound keeps the cast within int64 range:
  // 1e20f would overflow it, so it stays a floating value.
  if (shortest == std::trunc(shortest) && std::fabs(shortest) < 1e15 && !negativeZero)
    return static_cast<std::int64_t>(shortest);
  return shortest;
}

// Takes no detour through text, because the library already prints a double in a short form that
// reads back the same. Whole doubles keep their fraction: 3.0 prints as 3.0, where FloatJson would
// give 3.
Json DoubleJson(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  return value;
}

// Climbs from the object to its topmost parent, putting each name in front: a Wheel under Car
// under Game gives "Game/Car/Wheel".
std::string HierarchyPath(const SceneObject& object) {
  std::string path = object.GetName();
  for (Transform* t = object.GetTransform()->GetParent(); t; t = t->GetParent())
    path = t->GetSceneObject()->GetName() + "/" + path;
  return path;
}

// Widens an enum of run-time size to 64 bits. memcpy avoids reading the storage through an
// unrelated pointer type. The signed flag decides how the top bit counts: the byte 0xFF gives -1
// when signed and 255 when not. Sizes other than 1, 2 and 4 read eight bytes.
std::int64_t ReadEnum(const void* source, const ValueType& type) {
  switch (type.enumSize) {
    case 1: {
      std::uint8_t v;
      std::memcpy(&v, source, 1);
      return type.enumSigned ? static_cast<std::int8_t>(v) : v;
    }
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, source, 2);
      return type.enumSigned ? static_cast<std::int16_t>(v) : v;
    }
    case 4: {
      std::uint32_t v;
      std::memcpy(&v, source, 4);
      // The outer cast to int64 matters: int32 and uint32 in one conditional have the common type
      // uint32, which would turn -1 into 4294967295.
      return type.enumSigned ? static_cast<std::int64_t>(static_cast<std::int32_t>(v)) : v;
    }
    default: {
      std::int64_t v;
      std::memcpy(&v, source, 8);
      return v;
    }
  }
}

// Turns reflected memory into JSON by recursion: Value chooses the form by kind and comes back to
// itself for list elements and, through StructFields, for struct members. The context is held by
// reference, so it must outlive the writer.
class Writer {
 public:
  explicit Writer(const WriteContext& context) : _context(context) {}

  Json Value(const void* source, const ValueType& type) const;
  Json Fields(const Object& source) const;
  Json StructFields(const void* source, const FieldList& fields) const;

 private:
  Json Reference(const RefBase& ref) const;
  // The caller's pathOf wins over the full hierarchy path. It may return an empty string, which
  // Reference turns into null.
  std::string PathOf(const SceneObject& object) const {
    return _context.pathOf ? _context.pathOf(object) : HierarchyPath(object);
  }

  const WriteContext& _context;
};

// Tries the asset address first, so a target that has one is written as an asset even if it is
// also a scene object or component. Next come the path forms, and a target that fits none of them
// becomes null.
Json Writer::Reference(const RefBase& ref) const {
  const Object* target = ref.GetObject();
  if (!target) return nullptr;
  if (_context.addressOf) {
    std::string address = _context.addressOf(*target);
    // A component of a template root is written as the template; loading resolves it back.
    if (address.empty() && target->GetType().IsA(Component::StaticType()))
      if (const SceneObject* owner = static_cast<const Component*>(target)->GetSceneObject())
        address = _context.addressOf(*owner);
    if (!address.empty()) return Json{{"asset", address}};
  }
  if (target->GetType().IsA(SceneObject::StaticType())) {
    std::string path = PathOf(*static_cast<const SceneObject*>(target));
    // An empty path means the object lies out of reach, as for one outside the trees given to
    // WriteObjectTree.
    if (path.empty()) return nullptr;
    return Json{{"ref", path}};
  }
  if (target->GetType().IsA(Component::StaticType())) {
    const auto* component = static_cast<const Component*>(target);
    if (!component->GetSceneObject()) return nullptr;
    std::string path = PathOf(*component->GetSceneObject());
    if (path.empty()) return nullptr;
    // The path leads only to the owning object, so the component's own type name is added to tell
    // which component is meant.
    return Json{{"ref", path}, {"component", component->GetType().FullName()}};
  }
  return nullptr;
}

// The source must point at storage of exactly the type that kind names, since the casts check
// nothing.
Json Writer::Value(const void* source, const ValueType& type) const {
  switch (type.kind) {
    case ValueKind::Bool:
      return *static_cast<const bool*>(source);
    case ValueKind::Int32:
      return *static_cast<const std::int32_t*>(source);
    case ValueKind::UInt32:
      return *static_cast<const std::uint32_t*>(source);
    case ValueKind::Int64:
      return *static_cast<const std::int64_t*>(source);
    case ValueKind::Float:
      return FloatJson(*static_cast<const float*>(source));
    case ValueKind::Double:
      return DoubleJson(*static_cast<const double*>(source));
    case ValueKind::String:
      return *static_cast<const std::string*>(source);
    case ValueKind::Vector2: {
      auto v = *static_cast<const Vector2*>(source);
      return Json::array({FloatJson(v.x), FloatJson(v.y)});
    }
    case ValueKind::Vector3: {
      auto v = *static_cast<const Vector3*>(source);
      return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
    }
    case ValueKind::Vector4: {
      auto v = *static_cast<const Vector4*>(source);
      return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
    }
    case ValueKind::Quaternion: {
      auto q = *static_cast<const Quaternion*>(source);
      // Keyed by name, unlike the vector arrays; TreeObject writes an object's rotation in the
      // same form.
      return Json{{"x", FloatJson(q.x)}, {"y", FloatJson(q.y)}, {"z", FloatJson(q.z)}, {"w", FloatJson(q.w)}};
    }
    case ValueKind::Color: {
      auto c = *static_cast<const Color*>(source);
      return Json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
    }
    case ValueKind::Curve: {
      Json keys = Json::array();
      for (const CurveKey& key : static_cast<const KeyframedCurve*>(source)->Keys())
        keys.push_back(Json{{"time", FloatJson(key.time)},
                            {"value", FloatJson(key.value)},
                            {"inTangent", FloatJson(key.inTangent)},
                            {"outTangent", FloatJson(key.outTangent)}});
      return Json{{"keys", std::move(keys)}};
    }
    case ValueKind::LayerMask:
      return static_cast<const LayerMask*>(source)->value;
    case ValueKind::Enum: {
      std::int64_t value = ReadEnum(source, type);
      const EnumInfo* info = type.enumInfo ? type.enumInfo() : nullptr;
      if (!info) return value;
      std::string text = info->ToText(value);
      std::int64_t parsed = 0;
      // ToText falls back to digits for values without names: keep those numeric.
      auto digits = std::from_chars(text.data(), text.data() + text.size(), parsed);
      // A name is kept only if it does not parse as a number to its very end. "7" is consumed
      // whole, so the number is written; "Fast" fails at once and "2D" stops after the 2, so both
      // stay text.
      if (text.empty() || (digits.ec == std::errc() && digits.ptr == text.data() + text.size())) return value;
      return text;
    }
    case ValueKind::Reference:
      return Reference(*static_cast<const RefBase*>(source));
    case ValueKind::List: {
      Json list = Json::array();
      auto* mutableList = const_cast<void*>(source);  // listAt is read here only
      std::size_t size = type.listSize(source);
      // Elements go back through Value with the element type, so lists of structs or of lists nest
      // naturally.
      for (std::size_t i = 0; i < size; ++i)
        list.push_back(Value(type.listAt(mutableList, i), *type.element));
      return list;
    }
    case ValueKind::Struct:
      return StructFields(source, *type.structFields());
  }
  return nullptr;
}

// ordered_json keeps insertion order, so keys follow the field list. The const_cast only satisfies
// address(); the struct is read, not changed.
Json Writer::StructFields(const void* source, const FieldList& fields) const {
  Json object = Json::object();
  for (const FieldInfo& field : fields.fields)
    object[field.name] = Value(field.address(const_cast<void*>(source)), *field.type);
  return object;
}

// Two fields with the same name share one key, and the one visited later wins.
Json Writer::Fields(const Object& source) const {
  Json object = Json::object();
  auto* owner = static_cast<void*>(const_cast<Object*>(&source));
  source.GetType().ForEachField(
      [&](const FieldInfo& field) { object[field.name] = Value(field.address(owner), *field.type); });
  return object;
}

// Writes one object and, by recursion, the live objects below it. The pose is local, so it is
// relative to the parent.
Json TreeObject(const Writer& writer, const SceneObject& object) {
  const Transform* t = object.GetTransform();
  Quaternion q = t->GetLocalRotation();
  Vector3 p = t->GetLocalPosition();
  Vector3 s = t->GetLocalScale();
  Json json{
      {"name", object.GetName()},
      {"active", object.IsActiveSelf()},
      {"layer", object.GetLayer()},
      {"tag", object.GetTag()},
      {"position", Json::array({FloatJson(p.x), FloatJson(p.y), FloatJson(p.z)})},
      {"rotation",
       Json{{"x", FloatJson(q.x)}, {"y", FloatJson(q.y)}, {"z", FloatJson(q.z)}, {"w", FloatJson(q.w)}}},
      {"scale", Json::array({FloatJson(s.x), FloatJson(s.y), FloatJson(s.z)})}};
  Json components = Json::array();
  for (const auto& component : object.GetComponentList()) {
    // The transform is left out because position, rotation and scale above already carry its pose.
    // Dead components are dropped so that loading does not bring them back.
    if (!component->IsAlive() || component.get() == t) continue;
    Json entry{{"type", component->GetType().FullName()}};
    // This check also guards the static_cast below it.
    if (component->GetType().IsA(Behaviour::StaticType()))
      entry["enabled"] = static_cast<const Behaviour*>(component.get())->IsEnabled();
    entry["fields"] = writer.Fields(*component);
    components.push_back(std::move(entry));
  }
  json["components"] = std::move(components);
  Json children = Json::array();
  // A dead child is dropped together with everything below it.
  for (const Transform* child : t->GetChildren())
    if (child->GetSceneObject()->IsAlive()) children.push_back(TreeObject(writer, *child->GetSceneObject()));
  json["children"] = std::move(children);
  return json;
}

}  // namespace

std::string WriteFields(const Object& source, int indent, const WriteContext& context) {
  return Dump(Writer(context).Fields(source), indent);
}

std::string WriteValue(const void* value, const ValueType& type, int indent, const WriteContext& context) {
  return Dump(Writer(context).Value(value, type), indent);
}

std::string WriteObjectTree(std::span<const SceneObject* const> roots, int indent,
                            const WriteContext& context) {
  std::unordered_set<const SceneObject*> rootSet;
  for (const SceneObject* root : roots)
    if (IsAlive(root)) rootSet.insert(root);
  // Paths only for objects inside the written trees; anything else goes through the caller's addressOf.
  WriteContext tree;
  // Only addressOf is taken over; a pathOf set by the caller is not used here.
  tree.addressOf = context.addressOf;
  // Climbs until it meets a written root, so paths start there and not at the top of the scene.
  // With Car as a root under an unwritten Game, its Wheel becomes "Car/Wheel", the form the tree
  // builder's findObject looks up. Running out of parents means the object is outside the trees
  // and gives an empty path. Capturing rootSet by reference works because the writer is used only
  // within this call.
  tree.pathOf = [&rootSet](const SceneObject& object) -> std::string {
    std::string path = object.GetName();
    const SceneObject* current = &object;
    while (!rootSet.contains(current)) {
      Transform* parent = current->GetTransform()->GetParent();
      if (!parent) return {};
      current = parent->GetSceneObject();
      path = current->GetName() + "/" + path;
    }
    return path;
  };
  Writer writer(tree);
  Json objects = Json::array();
  for (const SceneObject* root : roots)
    if (IsAlive(root)) objects.push_back(TreeObject(writer, *root));
  return Dump(Json{{"objects", std::move(objects)}}, indent);
}

}  // namespace Engine
