#pragma once
// A scene load or unload in flight. Operations advance at the end of each frame; they are shared
// between the scene manager and whoever started them.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/events/event.h"
#include "platform/scene/scene_handle.h"

namespace Engine {

namespace detail {
struct SceneManagerState;
struct PendingScene;
}  // namespace detail

class AsyncOperation {
 public:
  enum class Kind { Load, Unload };

  AsyncOperation(Kind kind, std::string sceneName, SceneLoadMode mode);
  ~AsyncOperation();
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  // Whether this operation may activate its scene once loaded. A load whose activation is not
  // allowed holds at progress 0.9 until it is.
  bool allowSceneActivation = true;
  // Among operations ready in the same frame, higher priority goes first.
  int priority = 0;
  // Raised once, when the operation is done (successful or not), after the scene notifications.
  Event<AsyncOperation&> completed;

  Kind GetKind() const { return _kind; }
  // 0 when started, 0.9 once a load's scene is read and waits for activation, 1 when done.
  float Progress() const { return _progress; }
  bool IsDone() const { return _done; }
  // A load read its scene and is waiting for its activation.
  bool IsReady() const { return _ready && !_done; }
  // Done, and the scene was loaded (or unloaded).
  bool Succeeded() const { return _done && !_failed; }
  bool Failed() const { return _done && _failed; }
  // The scene name the operation was started with.
  const std::string& SceneName() const { return _sceneName; }
  SceneLoadMode Mode() const { return _mode; }
  // The loaded scene once a load is done, the scene to unload for an unload; else invalid.
  SceneHandle GetScene() const { return _scene; }

  // Finishes the operation now instead of at the end of a frame and returns Succeeded(). A load
  // whose activation is not allowed cannot finish: it logs an error and returns false.
  bool WaitForCompletion();

 private:
  friend struct detail::SceneManagerState;

  Kind _kind;
  std::string _sceneName;
  SceneLoadMode _mode;
  std::string _address;
  int _buildIndex = -1;
  SceneHandle _scene;
  float _progress = 0.0f;
  bool _ready = false;
  bool _done = false;
  bool _failed = false;
  std::uint64_t _sequence = 0;
  std::weak_ptr<int> _owner;                       // expires with the runtime the operation was started in
  std::unique_ptr<detail::PendingScene> _content;  // the scene read from its file, until activation
};

}  // namespace Engine
