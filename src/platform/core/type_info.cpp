/*
 * Answers questions about a type by walking its base chain, and keeps a process-wide registry that
 * finds types by name. Registration fills two maps, and lookup tries full names before short ones.
 * The maps hold plain pointers, so a registered TypeInfo must stay alive and in place.
 */
#include "platform/core/type_info.h"

#include <map>

namespace Engine {
namespace {

struct RegistryData {
  std::map<std::string, const TypeInfo*, std::less<>> byFullName;
  std::multimap<std::string, const TypeInfo*, std::less<>> byShortName;
};

// Built on the first call, so registration works even during static initialization.
RegistryData& Data() {
  static RegistryData data;
  return data;
}

}  // namespace

std::string_view TypeInfo::ShortName() const {
  std::string_view name = _fullName;
  auto dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* type = this; type; type = type->_base)
    if (type == &other) return true;
  return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& visit) const {
  if (_base) _base->ForEachField(visit);
  for (const auto& field : _fields.fields) visit(field);
}

// The search starts at this type and goes up, so a field declared here hides a base field of the
// same name.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* type = this; type; type = type->_base)
    for (const auto& field : type->_fields.fields)
      if (field.name == name) return &field;
  return nullptr;
}

TypeInfo TypeInfo::MakeRoot(std::string fullName) {
  TypeInfo info;
  info._fullName = std::move(fullName);
  return info;
}

void TypeRegistry::Register(const TypeInfo& type) {
  auto& data = Data();
  // The short name is added only for a new full name; otherwise a repeated registration would make
  // it look ambiguous.
  if (data.byFullName.emplace(type.FullName(), &type).second)
    data.byShortName.emplace(std::string(type.ShortName()), &type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& data = Data();
  if (auto it = data.byFullName.find(name); it != data.byFullName.end()) return it->second;
  auto [first, last] = data.byShortName.equal_range(name);
  // With "A.Pool" and "B.Pool" registered, "Pool" matches twice and gives null.
  if (first != last && std::next(first) == last) return first->second;
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, type] : Data().byFullName) out.push_back(type);
  return out;
}

}  // namespace Engine
