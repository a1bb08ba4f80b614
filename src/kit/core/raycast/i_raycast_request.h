#pragma once
// A request that names the ray caster serving it.

namespace Tellwick::Kit::Core {

class RaycastController;

class IRaycastRequest {
 public:
  virtual ~IRaycastRequest() = default;
  virtual RaycastController* controller() const = 0;
  virtual void controller(RaycastController* value) = 0;
};

}  // namespace Tellwick::Kit::Core
