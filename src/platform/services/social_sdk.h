#pragma once
// The social SDK: starts asynchronously, then may cover the game with screens of its own and says
// when the game is hidden and shown again.

#include <functional>

namespace Engine {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  // onInitialized runs once the start has ended, well or not (ask IsInitialized); onHideGame runs
  // with false when the SDK's screens cover the game and with true when the game shows again. Both
  // run on the main thread.
  virtual void Initialize(std::function<void()> onInitialized,
                          std::function<void(bool isGameShown)> onHideGame) = 0;
  virtual void ActivateApp() = 0;
  virtual bool IsAppActivated() const = 0;

  static SocialSdk& Current();
};

}  // namespace Engine
