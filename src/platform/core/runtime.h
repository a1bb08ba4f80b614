#pragma once
// The runtime: owns scenes, objects and systems, and runs the frame loop.
//
// Frame contract (RunFrame):
//   1. time advances (the frame delta is capped at maximumDeltaTime);
//   2. behaviours enabled since the last step join: OnBeforeFirstFrame runs once, then they are visited;
//   3. physics: as many fixed steps as the accumulated scaled time allows, at most kMaxPhysicsStepsPerFrame;
//      each step runs every OnPhysicsStep, then the systems' OnPhysicsStep (motors, simulation, contacts);
//   4. input systems;
//   5. joining again, then every OnFrame;
//   6. routines and awaitable tasks whose wait is over;
//   7. every OnAfterFrame;
//   8. render systems;
//   9. end of frame: queued actions (scene activation), deferred destruction, memory release.
// Per-step lists are ordered by execution order, then by the order behaviours joined.
// An activation creates and enables the behaviours it brings to life in execution order too, then in
// hierarchy order (see ActivationBatch for several roots at once).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace Engine {

class Object;
class SceneObject;
class Behaviour;
class Component;
class TypeInfo;
class RoutineScheduler;
class TaskScheduler;

// Per-runtime state of an engine module (the physics scene, say), created on first use and
// destroyed after every object, so objects can still reach it from their destruction hooks.
class RuntimeService {
 public:
  virtual ~RuntimeService() = default;
};

class Runtime {
 public:
  static constexpr int kMaxPhysicsStepsPerFrame = 8;

  // Becomes the current runtime; only one exists at a time.
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* TryCurrent();

  TimeState& Time() { return _time; }
  const TimeState& Time() const { return _time; }

  // Runs one frame with this unscaled frame time (seconds).
  void RunFrame(float unscaledDeltaTime);
  // Runs frames back to back with a fixed delta until count frames ran or quit was requested.
  void RunFrames(int count, float unscaledDeltaTime = 1.0f / 60.0f);

  // Runs every OnQuitting, then asks the loop to end.
  void Quit();
  bool IsQuitRequested() const { return _quitRequested; }

  // Scenes.
  Scene* CreateScene(std::string name, std::string path = {}, int buildIndex = -1);
  // A scene that searches, the active-scene choice and scene lists by name never see.
  Scene* CreateHiddenScene(std::string name);
  Scene* ActiveScene() const { return _activeScene; }
  bool SetActiveScene(Scene* scene);
  // The scene of objects that survive scene loads.
  Scene* PersistentScene();
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
  Scene* FindScene(std::string_view name) const;
  Scene* FindScene(int handle) const;
  // Destroys every root of the scene now and forgets it; its memory stays until the end of the frame,
  // like that of destroyed objects, so pointers to it taken this frame read it as unloaded.
  void UnloadSceneNow(Scene* scene);
  void MoveToPersistentScene(SceneObject* object);

  // Objects activated while a batch is open (a scene load activating its roots) run their creation
  // and enable hooks together when the outermost batch closes, in execution order across all of
  // them, then in the order they were activated.
  class ActivationBatch {
   public:
    ActivationBatch() { Runtime::Current().BeginActivationBatch(); }
    ~ActivationBatch() { Runtime::Current().EndActivationBatch(); }
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;
  };
  void BeginActivationBatch();
  void EndActivationBatch();

  // Destruction: queued to the end of the frame (or after delay seconds of scaled time).
  void Destroy(Object* object, float delay = 0.0f);
  void DestroyImmediate(Object* object);

  // First component of this type on a loaded object that is active in the hierarchy.
  Component* FindFirstOfType(const TypeInfo& type, bool includeInactive = false) const;
  void FindAllOfType(const TypeInfo& type, std::vector<Component*>& out, bool includeInactive = false) const;
  SceneObject* FindSceneObject(std::string_view name) const;

  // Systems are not owned.
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // Runs at the end of this frame (scene activation and similar structural work).
  void QueueEndOfFrame(std::function<void()> action);

  // The service of type T (default-constructible, derived from RuntimeService), created on demand.
  template <class T>
  T& Service() {
    static const char key = 0;
    for (auto& [k, service] : _services)
      if (k == &key) return static_cast<T&>(*service);
    _services.emplace_back(&key, std::make_unique<T>());
    return static_cast<T&>(*_services.back().second);
  }
  template <class T>
  T* FindService() {
    for (auto& [k, service] : _services)
      if (dynamic_cast<T*>(service.get())) return static_cast<T*>(service.get());
    return nullptr;
  }

  RoutineScheduler& Routines() { return *_routines; }
  TaskScheduler& Tasks() { return *_tasks; }

  // Counts of behaviours visited per phase (for tests and benchmarks).
  std::size_t FrameListSize() const { return _frameList.size(); }

 private:
  friend class SceneObject;
  friend class Behaviour;
  friend class Transform;

  struct Entry {
    Behaviour* behaviour;
    int order;
    std::uint64_t sequence;
  };

  // Lifecycle, called by SceneObject and Behaviour.
  void RegisterObject(SceneObject* object, Scene* scene);
  // Brings the object's activity in the hierarchy in line with its own flag and its parent's.
  void RunActivation(SceneObject* object);
  void MarkActive(SceneObject* object);
  void RunCreationHooks(std::size_t begin, std::size_t end);
  void EnableBehaviour(Behaviour* behaviour);
  void DisableBehaviour(Behaviour* behaviour);
  void CreateBehaviour(Behaviour* behaviour);
  void OnComponentAdded(Component* component);
  void SetRoot(SceneObject* object, bool isRoot);

  void JoinPending();
  void RemoveFromList(std::vector<Entry>& list, Behaviour* behaviour);
  static void Insert(std::vector<Entry>& list, const Entry& entry);
  static void Compact(std::vector<Entry>& list);
  template <class Visit>
  void VisitList(std::vector<Entry>& list, Visit visit);

  void FlushDestroyQueue();
  void DestroyNow(Object* object);
  void DestroySceneObjectTree(SceneObject* object);
  void DestroyComponent(Component* component);
  void ReleaseGraveyard();

  TimeState _time;
  double _physicsAccumulator = 0.0;
  bool _quitRequested = false;

  std::vector<std::unique_ptr<Scene>> _scenes;
  Scene* _activeScene = nullptr;
  Scene* _persistentScene = nullptr;
  int _nextSceneHandle = 1;

  std::vector<std::unique_ptr<SceneObject>> _objects;  // index kept in SceneObject::_ownerIndex
  std::vector<std::unique_ptr<Object>> _graveyard;
  std::vector<std::unique_ptr<Scene>> _unloadedScenes;  // released with the graveyard
  std::vector<ObjectHandle> _activationStack;           // RunActivation's snapshots, reused
  std::vector<ObjectHandle> _batchedActivation;
  int _activationBatchDepth = 0;

  std::vector<Entry> _frameList;
  std::vector<Entry> _afterFrameList;
  std::vector<Entry> _physicsList;
  std::vector<Behaviour*> _pendingJoin;
  std::vector<Behaviour*> _joining;
  std::uint64_t _nextSequence = 1;
  int _iterating = 0;

  struct Delayed {
    ObjectHandle handle;
    double time;
  };
  std::vector<ObjectHandle> _destroyQueue;
  std::vector<Delayed> _delayedDestroy;
  std::vector<std::function<void()>> _endOfFrame;
  std::vector<std::function<void()>> _endOfFrameRunning;

  std::vector<EngineSystem*> _systems;
  std::vector<std::pair<const void*, std::unique_ptr<RuntimeService>>> _services;
  std::unique_ptr<RoutineScheduler> _routines;
  std::unique_ptr<TaskScheduler> _tasks;
};

// Engine-wide shortcuts to the current runtime.
void Destroy(Object* object, float delay = 0.0f);
void DestroyImmediate(Object* object);
void SurviveSceneUnloads(SceneObject* object);
template <class T>
T* FindFirstOfType(bool includeInactive = false) {
  return static_cast<T*>(Runtime::Current().FindFirstOfType(T::StaticType(), includeInactive));
}

}  // namespace Engine
