#pragma once
// Run-time type identity of engine objects: full names with namespace, base chain, factory, hooks,
// execution order and the authored fields. Declared once per type with ENGINE_OBJECT.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/field_info.h"

namespace Engine {

class Object;

// Which per-step hooks a behaviour type implements; only those are visited in that phase.
enum HookFlags : std::uint32_t {
  kHookNone = 0,
  kHookFrame = 1u << 0,
  kHookAfterFrame = 1u << 1,
  kHookPhysicsStep = 1u << 2,
};

class TypeInfo {
 public:
  using Factory = Object* (*)();

  // Full name with namespace, dot separated: "Tellwick.Kit.Core.PoolManager".
  const std::string& FullName() const { return _fullName; }
  // The part after the last dot: "PoolManager".
  std::string_view ShortName() const;
  const TypeInfo* Base() const { return _base; }
  bool IsA(const TypeInfo& other) const;
  template <class T>
  bool IsA() const {
    return IsA(T::StaticType());
  }
  // Null for abstract types.
  Factory GetFactory() const { return _factory; }
  bool IsAbstract() const { return _factory == nullptr; }
  std::uint32_t Hooks() const { return _hooks; }
  int ExecutionOrder() const { return _executionOrder; }
  // Fields declared by this type only; ForEachField walks the base chain first.
  const FieldList& OwnFields() const { return _fields; }
  void ForEachField(const std::function<void(const FieldInfo&)>& visit) const;
  const FieldInfo* FindField(std::string_view name) const;

  static TypeInfo MakeRoot(std::string fullName);

  template <class T, class Base>
  static TypeInfo Make(std::string fullName);

 private:
  std::string _fullName;
  const TypeInfo* _base = nullptr;
  Factory _factory = nullptr;
  std::uint32_t _hooks = 0;
  int _executionOrder = 0;
  FieldList _fields;
};

// Types by full and by short name, for scene files and adding components by name.
class TypeRegistry {
 public:
  // Registering a type again does nothing. Each module registers its types in one function of its
  // own (core_registration.cpp and the like), called before anything looks them up.
  static void Register(const TypeInfo& type);
  template <class T>
  static void Register() {
    Register(T::StaticType());
  }
  // Accepts the full name, or the short name when it is unambiguous.
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();
};

template <class T, class Base>
TypeInfo TypeInfo::Make(std::string fullName) {
  TypeInfo info;
  info._fullName = std::move(fullName);
  info._base = &Base::StaticType();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info._factory = []() -> Object* { return new T(); };
  }
  if constexpr (requires { T::template HookMaskOf<T>(); }) {
    info._hooks = T::template HookMaskOf<T>();
  }
  info._executionOrder = info._base->ExecutionOrder();
  if constexpr (requires { T::kExecutionOrder; }) {
    info._executionOrder = T::kExecutionOrder;
  }
  if constexpr (requires(Fields<T> & f) { T::DeclareFields(f); }) {
    Fields<T> fields;
    T::DeclareFields(fields);
    info._fields = std::move(fields.List());
  }
  return info;
}

}  // namespace Engine

// Declares the run-time type of an engine object class. Put it first in the class body.
#define ENGINE_OBJECT(Type, FullName, BaseType)                                                \
 public:                                                                                       \
  using Super = BaseType;                                                                      \
  static const ::Engine::TypeInfo& StaticType() {                                              \
    static const ::Engine::TypeInfo info = ::Engine::TypeInfo::Make<Type, BaseType>(FullName); \
    return info;                                                                               \
  }                                                                                            \
  const ::Engine::TypeInfo& GetType() const override { return StaticType(); }                  \
                                                                                               \
 private:
