/*
 * Drives frames over the scenes and carries behaviours from creation through enabling, visiting
 * and disabling to destruction. Enabling queues a behaviour, JoinPending moves it into the ordered
 * per-phase lists, VisitList calls its hooks, and disabling takes it out of queue and lists again.
 * Hooks may disable, move or destroy objects while these are being walked, so list entries are
 * nulled during visits, activation and destruction walk handle snapshots on the shared
 * _activationStack, and state is checked again after hooks. Destroyed scene objects and components
 * move to _graveyard and are freed at the end of RunFrame or at shutdown, so raw pointers to them
 * stay readable until then.
 */
#include "platform/core/runtime.h"

#include <algorithm>
#include <cassert>

#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/task.h"
#include "platform/log/log.h"

namespace Engine {
namespace {
Runtime* g_current = nullptr;
}  // namespace

Runtime::Runtime()
    : _routines(std::make_unique<RoutineScheduler>()), _tasks(std::make_unique<TaskScheduler>()) {
  assert(!g_current && "only one runtime at a time");
  g_current = this;
  // A head start on capacity only; the lists still grow when needed. _pendingJoin and _joining
  // swap buffers in JoinPending, so both get the same reserve.
  _frameList.reserve(256);
  _afterFrameList.reserve(256);
  _physicsList.reserve(256);
  _pendingJoin.reserve(256);
  _joining.reserve(256);
  _destroyQueue.reserve(64);
}

Runtime::~Runtime() {
  // Shutdown order matters: routines stop first, then destruction hooks run while services,
  // schedulers and g_current still exist, then the memory goes, then the services. g_current is
  // cleared last so that code running during all this can still call Current.
  _routines->StopAll();
  for (auto& scene : _scenes) {
    // A copy, because destroying a root erases it from scene->_roots. A root that an earlier hook
    // already destroyed is still readable in the graveyard, and DestroySceneObjectTree returns at
    // once for it.
    auto roots = scene->_roots;
    for (SceneObject* root : roots) DestroySceneObjectTree(root);
  }
  FlushDestroyQueue();
  _graveyard.clear();
  _objects.clear();
  _unloadedScenes.clear();
  // Newest first: a later service may use an earlier one while it shuts down.
  while (!_services.empty()) _services.pop_back();
  _tasks.reset();
  _routines.reset();
  g_current = nullptr;
}

Runtime& Runtime::Current() {
  assert(g_current && "no runtime");
  return *g_current;
}

// For callers that may run before a runtime exists or after it is gone; returns null then, where
// Current asserts.
Runtime* Runtime::TryCurrent() { return g_current; }

// ---------------------------------------------------------------------------------------------
// Frame loop

void Runtime::RunFrame(float unscaledDeltaTime) {
  // A negative delta becomes 0 and a long one is cut to the maximum. The unscaled clocks below add
  // the clamped value too; timeScale affects only deltaTime, time and the physics accumulator.
  float delta = std::clamp(unscaledDeltaTime, 0.0f, _time.maximumDeltaTime);
  _time.unscaledDeltaTime = delta;
  _time.deltaTime = delta * _time.timeScale;
  _time.time += _time.deltaTime;
  _time.unscaledTime += delta;
  _time.realtimeSinceStartup += delta;
  ++_time.frameCount;

  JoinPending();

  _physicsAccumulator += _time.deltaTime;
  int steps = 0;
  // The tolerance lets a sum that rounding left just short of a full step still count. With a
  // fixed step of 0.02 and frames of 1/60 s, frame 1 runs no step, frame 2 runs one and leaves
  // about 0.0133, and frame 6 reaches about 0.02, where the tolerance decides. A fixed step of 0
  // or less turns physics off instead of looping.
  while (_time.fixedDeltaTime > 0.0f && _physicsAccumulator >= _time.fixedDeltaTime - 1e-7 &&
         steps < kMaxPhysicsStepsPerFrame) {
    _physicsAccumulator -= _time.fixedDeltaTime;
    ++steps;
    _time.inFixedStep = true;
    _time.fixedTime += _time.fixedDeltaTime;
    // Joining before each step lets a behaviour enabled during one step take part in the next step
    // of the same frame.
    JoinPending();
    VisitList(_physicsList, [](Behaviour* b) { b->OnPhysicsStep(); });
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnPhysicsStep(_time.fixedDeltaTime);
    _time.inFixedStep = false;
  }
  // With a fixed step of 0.02 and 0.33 s accumulated, eight steps use 0.16 and the remaining 0.17
  // is dropped. A remainder of one step or less is kept, as it is ordinary carry-over.
  if (steps == kMaxPhysicsStepsPerFrame && _physicsAccumulator > _time.fixedDeltaTime)
    _physicsAccumulator = 0.0;  // a slow frame drops time rather than spiralling

  for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnInput();

  JoinPending();
  VisitList(_frameList, [](Behaviour* b) { b->OnFrame(); });

  _routines->Tick();
  _tasks->Tick(_time.unscaledTime, _time.frameCount);

  // No join happens between OnFrame and here, so a behaviour enabled by OnFrame, a routine or a
  // task gets its first visit next frame.
  VisitList(_afterFrameList, [](Behaviour* b) { b->OnAfterFrame(); });

  for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnRender();

  // End of frame: structural work queued during the frame, then destruction, then memory.
  if (!_endOfFrame.empty()) {
    // Swapping first means an action that queues another one adds to the other vector: the loop's
    // iterators stay valid and the new action runs at the end of the next frame.
    _endOfFrameRunning.swap(_endOfFrame);
    for (auto& action : _endOfFrameRunning) action();
    _endOfFrameRunning.clear();
  }
  // Entries that are due go to the destroy queue and the rest slide down in place, keeping their
  // order. No hooks run in this loop, so nothing can add to the vector meanwhile. The clock is
  // scaled time, so with timeScale 0 the delays stand still.
  if (!_delayedDestroy.empty()) {
    std::size_t kept = 0;
    for (auto& d : _delayedDestroy) {
      if (_time.time >= d.time) {
        _destroyQueue.push_back(d.handle);
      } else {
        _delayedDestroy[kept++] = d;
      }
    }
    _delayedDestroy.resize(kept);
  }
  // Flushed after the queued actions and the expired delays, so whatever those hand over for
  // destruction goes this frame. The graveyard must come after it, since the flush fills it.
  FlushDestroyQueue();
  ReleaseGraveyard();
}

void Runtime::RunFrames(int count, float unscaledDeltaTime) {
  for (int i = 0; i < count && !_quitRequested; ++i) RunFrame(unscaledDeltaTime);
}

void Runtime::Quit() {
  if (_quitRequested) return;
  std::vector<Component*> behaviours;
  FindAllOfType(Behaviour::StaticType(), behaviours, false);
  // An earlier OnQuitting may have destroyed or disabled a later behaviour in the snapshot, hence
  // the check before each call.
  for (Component* c : behaviours) {
    auto* b = static_cast<Behaviour*>(c);
    if (b->IsAlive() && b->IsActiveAndEnabled()) b->OnQuitting();
  }
  _quitRequested = true;
}

// Calls visit on each live entry in list order. _iterating is shared by all the lists, so while
// any visit runs, removals leave null entries and no index shifts. Only the visited list is
// compacted afterwards; nulls left in another list are skipped, then dropped, at its own next
// visit.
template <class Visit>
void Runtime::VisitList(std::vector<Entry>& list, Visit visit) {
  ++_iterating;
  // Entries that join during the visit wait for the next join point; removals only null them.
  std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i].behaviour;
    if (b) visit(b);
  }
  --_iterating;
  if (_iterating == 0) Compact(list);
}

void Runtime::Compact(std::vector<Entry>& list) {
  std::erase_if(list, [](const Entry& e) { return e.behaviour == nullptr; });
}

// Keeps the list sorted by order, then by sequence. With (0,3), (0,7), (10,2) present, (0,5) lands
// between the first two. Nulled entries keep their keys, so the search stays valid among them.
void Runtime::Insert(std::vector<Entry>& list, const Entry& entry) {
  auto it = std::upper_bound(list.begin(), list.end(), entry, [](const Entry& a, const Entry& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  list.insert(it, entry);
}

void Runtime::RemoveFromList(std::vector<Entry>& list, Behaviour* behaviour) {
  for (auto& entry : list)
    if (entry.behaviour == behaviour) entry.behaviour = nullptr;
  if (_iterating == 0) Compact(list);
}

void Runtime::JoinPending() {
  // Repeats until the queue stays empty: behaviours enabled by an OnBeforeFirstFrame land in
  // _pendingJoin and join in the next round of this same call. Entries are read by index because
  // DisableBehaviour may null slots in _joining while a hook runs.
  while (!_pendingJoin.empty()) {
    _joining.swap(_pendingJoin);
    for (std::size_t i = 0; i < _joining.size(); ++i) {
      Behaviour* b = _joining[i];
      if (!b || !b->IsAlive() || !b->_enableCalled) continue;
      if (!b->_started) {
        // Set before the hook and not reset on disabling, so OnBeforeFirstFrame runs once in a
        // behaviour's life, however often it is re-enabled.
        b->_started = true;
        b->OnBeforeFirstFrame();
        // Disabled by its own hook: re-enabling queued it again, so this entry is spent.
        if (_joining[i] != b || !b->IsAlive() || !b->_enableCalled) continue;
      }
      // A type without per-frame hooks goes into no list and costs nothing per frame; it still got
      // its OnBeforeFirstFrame above.
      std::uint32_t hooks = b->GetType().Hooks();
      if (hooks == 0) continue;
      Entry entry{b, b->GetType().ExecutionOrder(), b->_joinSequence};
      if (hooks & kHookFrame) Insert(_frameList, entry);
      if (hooks & kHookAfterFrame) Insert(_afterFrameList, entry);
      if (hooks & kHookPhysicsStep) Insert(_physicsList, entry);
    }
    _joining.clear();
  }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Runtime::RegisterObject(SceneObject* object, Scene* scene) {
  // A scene unloaded this frame is released at its end and must not take new objects.
  if (scene && !scene->_loaded) scene = nullptr;
  // Falls back to the active scene, and if there is none, creates one, which CreateScene also
  // makes active. The object thus always ends up in some scene, first as a root.
  if (!scene) scene = _activeScene;
  if (!scene) scene = CreateScene("Untitled");
  assert(scene->_loaded);
  object->_scene = scene;
  scene->_roots.push_back(object);
}

// Does nothing if the object is already in the wanted state, so it can be called twice. It works
// on the scene the object points to now, so call it before changing _scene.
void Runtime::SetRoot(SceneObject* object, bool isRoot) {
  Scene* scene = object->_scene;
  if (!scene) return;
  auto& roots = scene->_roots;
  auto it = std::find(roots.begin(), roots.end(), object);
  if (isRoot && it == roots.end()) roots.push_back(object);
  if (!isRoot && it != roots.end()) roots.erase(it);
}

void Runtime::CreateBehaviour(Behaviour* behaviour) {
  // Set before the hook so that an activation started from within OnCreate does not create the
  // behaviour a second time.
  behaviour->_created = true;
  behaviour->OnCreate();
}

void Runtime::EnableBehaviour(Behaviour* behaviour) {
  // The sequence identifies this particular enabling. If this call takes 5 and OnEnabled disables
  // and re-enables, the inner call takes 6 and queues the behaviour; back here 6 differs from 5
  // and nothing is added. A second entry would put it in the lists twice and run its hooks twice
  // per frame.
  const std::uint64_t sequence = _nextSequence++;
  behaviour->_enableCalled = true;
  behaviour->_joinSequence = sequence;
  behaviour->OnEnabled();
  // A hook that disabled and re-enabled it has queued it already.
  if (behaviour->IsAlive() && behaviour->_enableCalled && behaviour->_joinSequence == sequence)
    _pendingJoin.push_back(behaviour);
}

void Runtime::DisableBehaviour(Behaviour* behaviour) {
  // The flag, lists and queues are settled before OnDisabled runs. If that hook enables the
  // behaviour again, its new queue entry must survive, and cleaning up afterwards would wipe it
  // out.
  behaviour->_enableCalled = false;
  std::uint32_t hooks = behaviour->GetType().Hooks();
  if (hooks & kHookFrame) RemoveFromList(_frameList, behaviour);
  if (hooks & kHookAfterFrame) RemoveFromList(_afterFrameList, behaviour);
  if (hooks & kHookPhysicsStep) RemoveFromList(_physicsList, behaviour);
  // Nulled rather than erased, since JoinPending may be partway through _joining by index; it
  // skips nulls.
  for (auto& pending : _pendingJoin)
    if (pending == behaviour) pending = nullptr;
  for (auto& joining : _joining)
    if (joining == behaviour) joining = nullptr;
  behaviour->OnDisabled();
}

void Runtime::OnComponentAdded(Component* component) {
  SceneObject* object = component->GetSceneObject();
  // On an inactive object nothing runs yet: MarkActive picks up behaviours not yet created when
  // the object becomes active.
  if (!component->GetType().IsA(Behaviour::StaticType()) || !object->_activeInHierarchy) return;
  auto* behaviour = static_cast<Behaviour*>(component);
  CreateBehaviour(behaviour);
  // Everything is tested again because OnCreate may have destroyed or disabled the behaviour,
  // deactivated its object, or caused it to be enabled already.
  if (behaviour->IsAlive() && behaviour->_enabled && !behaviour->_enableCalled && object->_activeInHierarchy)
    EnableBehaviour(behaviour);
}

namespace {
// Snapshots go onto one shared stack (hooks may activate or destroy other objects re-entrantly, each
// call restores the size it found), so a steady activation allocates nothing. Read by index: nested
// calls may grow the stack.
struct StackMark {
  std::vector<ObjectHandle>& stack;
  std::size_t size;
  ~StackMark() { stack.resize(size); }
};

// Gives null for an object that is gone and for one that is not a behaviour, so callers can put
// whole component lists on the stack and filter here.
Behaviour* ResolveBehaviour(ObjectHandle handle) {
  Object* object = Object::Resolve(handle);
  return object && object->GetType().IsA(Behaviour::StaticType()) ? static_cast<Behaviour*>(object) : nullptr;
}
}  // namespace

void Runtime::RunActivation(SceneObject* object) {
  if (!object->IsAlive()) return;
  Transform* parent = object->_transform->GetParent();
  // A root counts as having an active parent. An object whose own flag is on under an inactive
  // parent computes to false, so switching that flag changes nothing until the parent becomes
  // active.
  bool parentActive = !parent || parent->GetSceneObject()->_activeInHierarchy;
  bool now = parentActive && object->_activeSelf;
  if (now == object->_activeInHierarchy) return;

  const std::size_t base = _activationStack.size();
  StackMark restore{_activationStack, base};
  if (now) {
    // The whole subtree becomes active first; then its behaviours are created and enabled in
    // execution order, so an early type (a pool) is ready before the components that use it.
    MarkActive(object);
    // In a batch the objects are already active but their hooks wait. The handles move to
    // _batchedActivation because the stack is cut back to base on return.
    if (_activationBatchDepth > 0) {
      _batchedActivation.insert(_batchedActivation.end(),
                                _activationStack.begin() + static_cast<std::ptrdiff_t>(base),
                                _activationStack.end());
      return;
    }
    RunCreationHooks(base, _activationStack.size());
    return;
  }

  // Cleared before any hook, so OnDisabled sees the object as inactive and the children below
  // compute their new state from it.
  object->_activeInHierarchy = false;
  for (const auto& c : object->GetComponentList()) _activationStack.push_back(c->Handle());
  const std::size_t componentsEnd = _activationStack.size();
  _routines->StopAllOnObject(object);
  for (std::size_t i = base; i < componentsEnd; ++i) {
    Behaviour* b = ResolveBehaviour(_activationStack[i]);
    // If a hook made the object active again, the remaining behaviours are left enabled.
    if (b && !object->_activeInHierarchy && b->_enableCalled) DisableBehaviour(b);
  }
  // The component handles are done with, so their space is reused. Children are listed only now,
  // which takes in changes the hooks made; one that moves to another parent during the loop is
  // skipped, as its activity no longer depends on this object.
  _activationStack.resize(base);
  for (Transform* child : object->GetTransform()->GetChildren())
    _activationStack.push_back(child->GetSceneObject()->Handle());
  const std::size_t childrenEnd = _activationStack.size();
  for (std::size_t i = base; i < childrenEnd; ++i) {
    auto* child = static_cast<SceneObject*>(Object::Resolve(_activationStack[i]));
    if (!child || child->_transform->GetParent() != object->_transform) continue;
    RunActivation(child);
  }
}

// Flags the subtree and pushes its behaviours, parent before children. No hooks run here, so the
// live lists can be walked directly. A disabled behaviour is pushed only if not yet created, since
// it still needs OnCreate; a child whose own flag is off is skipped with all below it.
void Runtime::MarkActive(SceneObject* object) {
  object->_activeInHierarchy = true;
  for (const auto& c : object->GetComponentList()) {
    if (!c->GetType().IsA(Behaviour::StaticType())) continue;
    auto* b = static_cast<Behaviour*>(c.get());
    if (!b->_created || b->_enabled) _activationStack.push_back(b->Handle());
  }
  for (Transform* child : object->GetTransform()->GetChildren()) {
    SceneObject* childObject = child->GetSceneObject();
    if (childObject->IsAlive() && childObject->_activeSelf && !childObject->_activeInHierarchy)
      MarkActive(childObject);
  }
}

void Runtime::RunCreationHooks(std::size_t begin, std::size_t end) {
  // One pass per execution order present, lowest first; within one, hierarchy order. Few types set
  // an order, so this stays linear in practice and, unlike a sort, allocates nothing.
  bool first = true;
  int done = 0;
  // For orders 0, -50, 10, 0 the passes handle -50, then both 0s, then 10. The flag first is
  // needed because done starts at 0, which would otherwise shut out orders of 0 and below.
  for (;;) {
    bool found = false;
    int order = 0;
    for (std::size_t i = begin; i < end; ++i) {
      Behaviour* b = ResolveBehaviour(_activationStack[i]);
      if (!b) continue;
      int o = b->GetType().ExecutionOrder();
      if ((first || o > done) && (!found || o < order)) {
        order = o;
        found = true;
      }
    }
    if (!found) return;
    for (std::size_t i = begin; i < end; ++i) {
      Behaviour* b = ResolveBehaviour(_activationStack[i]);
      if (!b || b->GetType().ExecutionOrder() != order) continue;
      // Hooks that ran before may have deactivated, destroyed or already enabled it.
      SceneObject* object = b->GetSceneObject();
      if (!object->_activeInHierarchy) continue;
      // Creation and enabling happen together for each behaviour, so a later one finds earlier
      // ones already enabled, not merely created.
      if (!b->_created) CreateBehaviour(b);
      if (b->IsAlive() && b->_enabled && !b->_enableCalled && object->_activeInHierarchy) EnableBehaviour(b);
    }
    done = order;
    first = false;
  }
}

void Runtime::BeginActivationBatch() { ++_activationBatchDepth; }

void Runtime::EndActivationBatch() {
  assert(_activationBatchDepth > 0);
  // Only the outermost close goes on. The collected handles are copied to the stack and the batch
  // list emptied before hooks run, so a hook can open a batch of its own.
  if (--_activationBatchDepth > 0) return;
  const std::size_t base = _activationStack.size();
  StackMark restore{_activationStack, base};
  _activationStack.insert(_activationStack.end(), _batchedActivation.begin(), _batchedActivation.end());
  _batchedActivation.clear();
  RunCreationHooks(base, _activationStack.size());
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Runtime::Destroy(Object* object, float delay) {
  if (!IsAlive(object)) return;
  // Only a handle is stored, so the object may die earlier by other means; the handle then
  // resolves to nothing when its time comes.
  if (delay > 0.0f) {
    _delayedDestroy.push_back({object->Handle(), _time.time + delay});
    return;
  }
  if (object->GetType().IsA(SceneObject::StaticType())) {
    auto* go = static_cast<SceneObject*>(object);
    // Keeps a scene object from being queued twice. The delayed path does not set the flag, so an
    // object waiting on a delay can still be destroyed sooner.
    if (go->_destroyQueued) return;
    go->_destroyQueued = true;
  }
  _destroyQueue.push_back(object->Handle());
}

// Hooks run before this returns, but the memory of a scene object or component stays until the
// graveyard is released.
void Runtime::DestroyImmediate(Object* object) {
  if (IsAlive(object)) DestroyNow(object);
}

void Runtime::FlushDestroyQueue() {
  // The size is read again each round, so objects that destruction hooks queue are destroyed in
  // this same flush.
  for (std::size_t i = 0; i < _destroyQueue.size(); ++i) {
    if (Object* object = Object::Resolve(_destroyQueue[i])) DestroyNow(object);
  }
  _destroyQueue.clear();
}

void Runtime::DestroyNow(Object* object) {
  const TypeInfo& type = object->GetType();
  if (type.IsA(SceneObject::StaticType())) {
    DestroySceneObjectTree(static_cast<SceneObject*>(object));
  } else if (type.IsA(Transform::StaticType())) {
    DestroySceneObjectTree(static_cast<Transform*>(object)->GetSceneObject());
  } else if (type.IsA(Component::StaticType())) {
    DestroyComponent(static_cast<Component*>(object));
  } else {
    object->MarkDestroyed();  // assets and other free objects: their owner releases the memory
  }
}

void Runtime::DestroyComponent(Component* component) {
  SceneObject* object = component->GetSceneObject();
  if (component->GetType().IsA(Behaviour::StaticType())) {
    auto* b = static_cast<Behaviour*>(component);
    // Routines stop before the hooks, then OnDisabled comes before OnDestroyed. A behaviour that
    // was never created gets no OnDestroyed.
    _routines->StopAllOf(b);
    if (b->_enableCalled) DisableBehaviour(b);
    if (b->_created && !b->_destroyCalled) {
      b->_destroyCalled = true;
      b->OnDestroyed();
    }
  }
  // A hook may have destroyed this component in a nested call, which has already moved it to the
  // graveyard.
  if (!component->IsAlive()) return;
  component->MarkDestroyed();
  auto& list = object->_components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == component) {
      _graveyard.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
}

// Hook order for a tree: this object's OnDisabled calls, then the complete destruction of each
// child, then this object's OnDestroyed calls. Only after those is it unlinked from its parent or
// scene and given to the graveyard.
void Runtime::DestroySceneObjectTree(SceneObject* object) {
  if (!object->IsAlive()) return;
  _routines->StopAllOnObject(object);
  // Hooks may add or destroy components and objects on the way: walk snapshots.
  const std::size_t base = _activationStack.size();
  StackMark restore{_activationStack, base};
  for (const auto& c : object->_components) _activationStack.push_back(c->Handle());
  const std::size_t componentsEnd = _activationStack.size();
  // Disable first (the object leaves the hierarchy), children after their parent.
  if (object->_activeInHierarchy) {
    object->_activeInHierarchy = false;
    for (std::size_t i = base; i < componentsEnd; ++i) {
      Behaviour* b = ResolveBehaviour(_activationStack[i]);
      if (b && b->_enableCalled) DisableBehaviour(b);
    }
  }
  const std::size_t childrenBegin = _activationStack.size();
  for (Transform* child : object->_transform->GetChildren())
    _activationStack.push_back(child->GetSceneObject()->Handle());
  const std::size_t childrenEnd = _activationStack.size();
  for (std::size_t i = childrenBegin; i < childrenEnd; ++i)
    if (auto* child = static_cast<SceneObject*>(Object::Resolve(_activationStack[i])))
      DestroySceneObjectTree(child);
  // A hook may have destroyed this same object in a nested call. Going on would use an _ownerIndex
  // whose slot now belongs to another object or is gone.
  if (!object->IsAlive()) return;
  for (std::size_t i = base; i < componentsEnd; ++i) {
    Behaviour* b = ResolveBehaviour(_activationStack[i]);
    if (b && b->_created && !b->_destroyCalled) {
      // Set before the hook so that a nested destruction of the same behaviour does not call it
      // again.
      b->_destroyCalled = true;
      b->OnDestroyed();
    }
  }
  if (!object->IsAlive()) return;
  for (auto& c : object->_components) c->MarkDestroyed();
  Transform* transform = object->_transform;
  if (transform->GetParent()) {
    transform->DetachFromParent();
  } else {
    SetRoot(object, false);
  }
  for (Transform* child : transform->_children) child->_parent = nullptr;  // already destroyed
  transform->_children.clear();
  object->MarkDestroyed();
  // Removes from _objects in constant time by filling the gap with the last element. Destroying
  // index 1 of 4 moves the object at 3 into slot 1 and sets its _ownerIndex to 1. When the object
  // is itself the last, that step must be skipped: its slot is already null after the move.
  std::size_t index = object->_ownerIndex;
  assert(index < _objects.size() && _objects[index].get() == object);
  _graveyard.push_back(std::move(_objects[index]));
  if (index != _objects.size() - 1) {
    _objects[index] = std::move(_objects.back());
    _objects[index]->_ownerIndex = index;
  }
  _objects.pop_back();
}

void Runtime::ReleaseGraveyard() {
  if (!_graveyard.empty()) _graveyard.clear();
  // After the objects: a destroyed object's scene pointer stays valid as long as the object.
  if (!_unloadedScenes.empty()) _unloadedScenes.clear();
}

// ---------------------------------------------------------------------------------------------
// Scenes and queries

Scene* Runtime::CreateScene(std::string name, std::string path, int buildIndex) {
  _scenes.push_back(
      std::make_unique<Scene>(_nextSceneHandle++, std::move(name), std::move(path), buildIndex));
  // The scene is held by pointer, so this address stays valid when _scenes grows or shrinks.
  Scene* scene = _scenes.back().get();
  scene->_loaded = true;
  if (!_activeScene) _activeScene = scene;
  return scene;
}

Scene* Runtime::CreateHiddenScene(std::string name) {
  _scenes.push_back(std::make_unique<Scene>(_nextSceneHandle++, std::move(name), "", -1));
  Scene* scene = _scenes.back().get();
  scene->_loaded = true;
  scene->_hidden = true;
  return scene;
}

bool Runtime::SetActiveScene(Scene* scene) {
  // On refusal the active scene stays as it was.
  if (!scene || !scene->_loaded || scene == _persistentScene || scene->_hidden) return false;
  _activeScene = scene;
  return true;
}

Scene* Runtime::PersistentScene() {
  // Built here rather than through CreateScene, which would make it the active scene if there were
  // none.
  if (!_persistentScene) {
    _scenes.push_back(std::make_unique<Scene>(_nextSceneHandle++, "Persistent", "", -1));
    _persistentScene = _scenes.back().get();
    _persistentScene->_loaded = true;
  }
  return _persistentScene;
}

// With equal names the scene created first wins. The lookup by handle below does return the
// persistent and hidden scenes.
Scene* Runtime::FindScene(std::string_view name) const {
  for (const auto& scene : _scenes)
    if (scene->Name() == name && scene.get() != _persistentScene && !scene->_hidden) return scene.get();
  return nullptr;
}

Scene* Runtime::FindScene(int handle) const {
  for (const auto& scene : _scenes)
    if (scene->Handle() == handle) return scene.get();
  return nullptr;
}

void Runtime::UnloadSceneNow(Scene* scene) {
  if (!scene) return;
  scene->_unloading = true;
  auto roots = scene->_roots;
  for (SceneObject* root : roots)
    if (root->IsAlive()) DestroySceneObjectTree(root);
  scene->_loaded = false;
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == scene; });
  // These pointers are cleared before a successor is chosen, which is the oldest remaining scene
  // that is neither persistent nor hidden. If none is left the active scene stays null until one
  // is created, by RegisterObject at the latest.
  if (_activeScene == scene) _activeScene = nullptr;
  if (_persistentScene == scene) _persistentScene = nullptr;
  if (it != _scenes.end()) {
    _unloadedScenes.push_back(std::move(*it));
    _scenes.erase(it);
  }
  if (!_activeScene) {
    for (const auto& s : _scenes)
      if (s.get() != _persistentScene && !s->_hidden) {
        _activeScene = s.get();
        break;
      }
  }
}

void Runtime::MoveToPersistentScene(SceneObject* object) {
  if (!IsAlive(object)) return;
  // The whole tree moves even when the call names a child, so parent and children always share a
  // scene.
  Transform* root = object->GetTransform()->GetRoot();
  SceneObject* rootObject = root->GetSceneObject();
  Scene* target = PersistentScene();
  if (rootObject->_scene == target) return;
  // Must come before _scene changes, because SetRoot looks in the root list of the object's
  // current scene.
  SetRoot(rootObject, false);
  std::vector<Transform*> stack{root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->GetSceneObject()->_scene = target;
    for (Transform* c : t->GetChildren()) stack.push_back(c);
  }
  target->_roots.push_back(rootObject);
}

namespace {
Component* FindInTree(const SceneObject* object, const TypeInfo& type, bool includeInactive) {
  // Below an inactive object nothing is active in the hierarchy, so the whole branch can be
  // skipped.
  if (!includeInactive && !object->IsActiveInHierarchy()) return nullptr;
  if (Component* c = object->GetComponent(type)) return c;
  for (Transform* child : object->GetTransform()->GetChildren())
    if (Component* c = FindInTree(child->GetSceneObject(), type, includeInactive)) return c;
  return nullptr;
}
}  // namespace

Component* Runtime::FindFirstOfType(const TypeInfo& type, bool includeInactive) const {
  // Scenes in creation order, depth first within each. The persistent scene is searched too; only
  // hidden ones are left out.
  for (const auto& scene : _scenes) {
    if (scene->_hidden) continue;
    for (SceneObject* root : scene->_roots)
      if (Component* c = FindInTree(root, type, includeInactive)) return c;
  }
  return nullptr;
}

void Runtime::FindAllOfType(const TypeInfo& type, std::vector<Component*>& out, bool includeInactive) const {
  // Earlier contents of out are lost, so results of several calls cannot be gathered in one
  // vector.
  out.clear();
  for (const auto& scene : _scenes) {
    if (scene->_hidden) continue;
    for (SceneObject* root : scene->_roots) {
      std::vector<Component*> found;
      root->GetComponentsInChildren(found, includeInactive);
      for (Component* c : found)
        if (c->GetType().IsA(type)) out.push_back(c);
    }
  }
}

namespace {
// Depth first, parent before children, so of several active objects with the same name the first
// in hierarchy order is returned.
SceneObject* FindActiveByName(SceneObject* object, std::string_view name) {
  if (!object->IsActiveInHierarchy()) return nullptr;
  if (object->GetName() == name) return object;
  for (Transform* child : object->GetTransform()->GetChildren())
    if (SceneObject* found = FindActiveByName(child->GetSceneObject(), name)) return found;
  return nullptr;
}
}  // namespace

SceneObject* Runtime::FindSceneObject(std::string_view name) const {
  for (const auto& scene : _scenes) {
    if (scene->_hidden) continue;
    for (SceneObject* root : scene->_roots)
      if (SceneObject* found = FindActiveByName(root, name)) return found;
  }
  return nullptr;
}

void Runtime::AddSystem(EngineSystem* system) {
  // Adding a system twice has no effect. Systems with equal Order run in the order they were
  // added, and Order is read only on insertion, so a later change needs removing and adding again.
  if (std::find(_systems.begin(), _systems.end(), system) != _systems.end()) return;
  auto it = std::upper_bound(_systems.begin(), _systems.end(), system,
                             [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
  _systems.insert(it, system);
}

// Must be called before the system is destroyed, since RunFrame calls through the stored raw
// pointers.
void Runtime::RemoveSystem(EngineSystem* system) { std::erase(_systems, system); }

void Runtime::QueueEndOfFrame(std::function<void()> action) { _endOfFrame.push_back(std::move(action)); }

void Destroy(Object* object, float delay) { Runtime::Current().Destroy(object, delay); }
void DestroyImmediate(Object* object) { Runtime::Current().DestroyImmediate(object); }
void SurviveSceneUnloads(SceneObject* object) { Runtime::Current().MoveToPersistentScene(object); }

}  // namespace Engine
