#pragma once
// Something that can be told to set itself up and reports whether it has.

namespace Tellwick::Kit::Core {

class IInitialized {
 public:
  virtual ~IInitialized() = default;
  virtual bool Initialized() const = 0;
  virtual void Initialized(bool value) = 0;
  virtual void Initialize() = 0;
};

}  // namespace Tellwick::Kit::Core
