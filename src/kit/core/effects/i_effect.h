#pragma once
// Something that plays and can be undone over the following frames.

#include <string>

namespace Tellwick::Kit::Core {

class IEffect {
 public:
  virtual ~IEffect() = default;
  virtual const std::string& id() const = 0;
  virtual bool playing() const = 0;
  // Both return at once; the work goes on over the following frames.
  virtual void PlayEffect() = 0;
  virtual void UndoEffect() = 0;
};

}  // namespace Tellwick::Kit::Core
