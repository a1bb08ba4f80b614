#pragma once
// Something that refreshes what it shows from its current data when asked.

namespace Tellwick::Kit::Core {

class IReload {
 public:
  virtual ~IReload() = default;
  virtual void Reload() = 0;
};

}  // namespace Tellwick::Kit::Core
