/*
 * Turns each type's DeclareFields into a list of named fields, each paired with a value
 * description and a function that finds the field in an owner. ValueTypeOf picks the description
 * at compile time from the member's C++ type: plain value, enum, reference, list or nested struct.
 * Descriptions are function-local statics built on first use, so their addresses stay valid and
 * can be stored as raw pointers. Lists point to their element's description and structs to their
 * own field list, so code holding only void pointers can walk nested data.
 */
#pragma once
// Authored fields, declared once per type: the declaration drives loading from scene files, cloning
// templates (with reference remapping) and writing data back out.
//
//   static void DeclareFields(Engine::Fields<PoolManager>& f) {
//     f.Add("key", &PoolManager::key);
//     f.Add("pools", &PoolManager::pools);
//   }

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/field_info.h"
#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/math/keyframed_curve.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace Engine {

template <class Owner>
class Fields {
 public:
  // V is deduced from the member pointer, so a member whose type has no ValueTypeOf specialization
  // fails to compile. Fields keep the order of the Add calls, and returning the builder lets calls
  // be chained.
  template <class V>
  Fields& Add(std::string name, V Owner::*member) {
    FieldInfo info;
    info.name = std::move(name);
    info.type = &ValueTypeOf<V>::Get();
    // Captures only the member pointer, so one FieldInfo serves every instance of the owner type.
    info.address = [member](void* owner) -> void* { return &(Cast(owner)->*member); };
    _list.fields.push_back(std::move(info));
    return *this;
  }
  FieldList& List() { return _list; }

 private:
  // For object types the void pointer must have been made from an Object*, not from the derived
  // pointer. Going back through Object lets the compiler adjust the address if Object is not at
  // the start of Owner.
  static Owner* Cast(void* owner) {
    if constexpr (std::is_base_of_v<Object, Owner>) {
      return static_cast<Owner*>(static_cast<Object*>(owner));
    } else {
      return static_cast<Owner*>(owner);
    }
  }
  FieldList _list;
};

namespace detail {
template <class V>
void CopyValue(void* destination, const void* source) {
  *static_cast<V*>(destination) = *static_cast<const V*>(source);
}
// The static exists once per V, so the kind and name of the first call stay for good; each C++
// type is therefore mapped to a single kind.
template <class V>
const ValueType& MakePlain(ValueKind kind, std::string_view name) {
  static const ValueType type{kind, name, &CopyValue<V>};
  return type;
}
}  // namespace detail

#define ENGINE_PLAIN_VALUE(CppType, Kind)                                                        \
  template <>                                                                                    \
  struct ValueTypeOf<CppType> {                                                                  \
    static const ValueType& Get() { return detail::MakePlain<CppType>(ValueKind::Kind, #Kind); } \
  };
ENGINE_PLAIN_VALUE(bool, Bool)
ENGINE_PLAIN_VALUE(std::int32_t, Int32)
ENGINE_PLAIN_VALUE(std::uint32_t, UInt32)
ENGINE_PLAIN_VALUE(std::int64_t, Int64)
ENGINE_PLAIN_VALUE(float, Float)
ENGINE_PLAIN_VALUE(double, Double)
ENGINE_PLAIN_VALUE(std::string, String)
ENGINE_PLAIN_VALUE(Vector2, Vector2)
ENGINE_PLAIN_VALUE(Vector3, Vector3)
ENGINE_PLAIN_VALUE(Vector4, Vector4)
ENGINE_PLAIN_VALUE(Quaternion, Quaternion)
ENGINE_PLAIN_VALUE(Color, Color)
ENGINE_PLAIN_VALUE(KeyframedCurve, Curve)
ENGINE_PLAIN_VALUE(LayerMask, LayerMask)
#undef ENGINE_PLAIN_VALUE

template <class E>
struct ValueTypeOf<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const ValueType& Get() {
    static const ValueType type = [] {
      ValueType t{ValueKind::Enum, "Enum", &detail::CopyValue<E>};
      // Stored as a function, so the names are built only when someone asks for them.
      t.enumInfo = []() -> const EnumInfo* { return &EnumTraits<E>::Info(); };
      t.enumSize = sizeof(E);
      // Size and signedness together tell how to widen the raw bytes: a one-byte 0xFF is -1 when
      // signed and 255 when not.
      t.enumSigned = std::is_signed_v<std::underlying_type_t<E>>;
      return t;
    }();
    return type;
  }
};

template <class T>
struct ValueTypeOf<Ref<T>> {
  static const ValueType& Get() {
    static const ValueType type = [] {
      ValueType t{ValueKind::Reference, "Reference", &detail::CopyValue<Ref<T>>};
      // Takes the function's address without calling it, so describing a reference does not build
      // the target's type information.
      t.referenceTarget = &T::StaticType;
      return t;
    }();
    return type;
  }
};

template <class V>
struct ValueTypeOf<std::vector<V>> {
  static const ValueType& Get() {
    static const ValueType type = [] {
      // The copy function stays null: a list is reached through its size, resize and element
      // functions instead.
      ValueType t{ValueKind::List, "List", nullptr};
      t.element = &ValueTypeOf<V>::Get();
      t.listSize = [](const void* list) { return static_cast<const std::vector<V>*>(list)->size(); };
      // Growing may move the storage, so addresses obtained from listAt must be fetched again
      // afterwards. New elements are value-initialized.
      t.listResize = [](void* list, std::size_t size) { static_cast<std::vector<V>*>(list)->resize(size); };
      t.listAt = [](void* list, std::size_t index) -> void* {
        // No bounds check, so the index must be below listSize. V cannot be bool, because that
        // vector has no addressable elements.
        return &(*static_cast<std::vector<V>*>(list))[index];
      };
      return t;
    }();
    return type;
  }
};

// A plain struct with its own DeclareFields is a nested value.
template <class S>
    struct ValueTypeOf < S,
    std::enable_if_t < std::is_class_v<S>&& requires(Fields<S>& f) {
  S::DeclareFields(f);
} >> {static const ValueType & Get(){static const ValueType type = [] {
        ValueType t{ValueKind::Struct, "Struct", nullptr};
        // Fields are declared on the first call, not while the description is built. A struct
        // holding a list of itself would otherwise re-enter the initialization of its own static.
        t.structFields = []() -> const FieldList* {
          static const FieldList list = [] {
            Fields<S> fields;
            S::DeclareFields(fields);
            // List() returns a reference into the local builder, so the move hands over the fields
            // instead of copying them.
            return std::move(fields.List());
          }();
          return &list;
        };
        return t;
      }();
return type;
}  // namespace Engine
}
;

}  // namespace Engine

// ENGINE_ENUM(Namespace::Type, {"None", 0}, {"Snow", 1}) at namespace scope, outside any namespace.
#define ENGINE_ENUM(Type, ...)                                           \
  template <>                                                            \
  struct Engine::EnumTraits<Type> {                                      \
    static const ::Engine::EnumInfo& Info() {                            \
      static const ::Engine::EnumInfo info{#Type, false, {__VA_ARGS__}}; \
      return info;                                                       \
    }                                                                    \
  };
// Same as ENGINE_ENUM but with isFlags set, which lets text combine several members.
#define ENGINE_FLAGS(Type, ...)                                         \
  template <>                                                           \
  struct Engine::EnumTraits<Type> {                                     \
    static const ::Engine::EnumInfo& Info() {                           \
      static const ::Engine::EnumInfo info{#Type, true, {__VA_ARGS__}}; \
      return info;                                                      \
    }                                                                   \
  };
