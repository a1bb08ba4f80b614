#pragma once
// Named operations an animation event can call, registered per behaviour type:
//   AnimationOperations::Register<FootstepController>("Footstep", [](FootstepController& c) { c.Step(); });
// An event calls the operation on every enabled behaviour of the player's object whose type is the
// registered one or derives from it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/type_info.h"

namespace Engine {

class Behaviour;
class SceneObject;

class AnimationOperations {
 public:
  using Call = void (*)(Behaviour& target, void* function);

  template <class T>
  static void Register(std::string name, void (*function)(T&)) {
    Add(T::StaticType(), std::move(name), reinterpret_cast<void*>(function),
        [](Behaviour& target, void* fn) { reinterpret_cast<void (*)(T&)>(fn)(static_cast<T&>(target)); });
  }
  static void Clear();

  // Calls operation on the object's behaviours; the number of calls made.
  static int Invoke(SceneObject& object, std::string_view operation);

 private:
  struct Entry {
    const TypeInfo* type;
    std::string name;
    void* function;
    Call call;
  };
  static void Add(const TypeInfo& type, std::string name, void* function, Call call);
  static std::vector<Entry>& Entries();
};

}  // namespace Engine
