#pragma once
// The two analytics SDKs as the game calls them: the analytics SDK, which only starts, and the
// publisher's analytics SDK, which reports play and levels and has an on-screen debugger.

namespace Engine {

class GameAnalytics {
 public:
  virtual ~GameAnalytics() = default;
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;

  static GameAnalytics& Current();
};

class PublisherAnalytics {
 public:
  virtual ~PublisherAnalytics() = default;
  virtual void GameStarted() = 0;
  virtual void LevelStarted(int level, int attempt) = 0;
  virtual void LevelCompleted(int level, int attempt) = 0;
  virtual void LevelFailed(int level, int attempt) = 0;
  virtual void GameEnded() = 0;

  virtual void HideDebugger() = 0;
  virtual bool IsDebuggerShown() const = 0;

  static PublisherAnalytics& Current();
};

}  // namespace Engine
