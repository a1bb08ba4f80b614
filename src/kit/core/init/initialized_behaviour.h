#pragma once
// Base of the kit's behaviours that have one explicit set-up step, run once at a moment chosen in the
// authored data and only after the behaviours listed in requireInitialized have run theirs.
// Authored lists of behaviours are plain reflected fields (std::vector<Ref<...>>).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"

namespace Tellwick::Kit::Core {

class InitializedBehaviour : public Engine::Behaviour {
  ENGINE_OBJECT(InitializedBehaviour, "Tellwick.Kit.Core.InitializedBehaviour", Engine::Behaviour)
 public:
  // Raised with this behaviour each time its Initialization has run.
  Engine::Event<InitializedBehaviour*> onInitialized;
  // Initialize at creation, and retry when enabled while still uninitialized.
  bool initOnAwake = true;
  // Initialize before the first frame.
  bool initOnStart = false;
  // Prerequisites: must be initialized before this one may initialize. Entries may be missing.
  std::vector<Engine::Ref<InitializedBehaviour>> requireInitialized;
  // Initialized right after this one, in order.
  std::vector<Engine::Ref<InitializedBehaviour>> initializeAfter;

  static void DeclareFields(Engine::Fields<InitializedBehaviour>& f) {
    f.Add("initOnAwake", &InitializedBehaviour::initOnAwake);
    f.Add("initOnStart", &InitializedBehaviour::initOnStart);
    f.Add("requireInitialized", &InitializedBehaviour::requireInitialized);
    f.Add("initializeAfter", &InitializedBehaviour::initializeAfter);
  }

  // Runs Initialization unless it ran already (force runs it again); defers while a prerequisite
  // is uninitialized and retries by itself when the last of them finishes.
  virtual void Initialize(bool force = false);
  bool isInitialized() const { return _isInitialized; }

  void OnCreate() override;
  void OnEnabled() override;
  void OnBeforeFirstFrame() override;
  void OnDestroyed() override {}

 protected:
  virtual void Initialization() = 0;
  // Kept for subclasses of the older kit; the framework never calls it.
  virtual void RegisterRequired() {}
  void isInitialized(bool value) { _isInitialized = value; }

 private:
  void OnRequiredInitialized(InitializedBehaviour* source);

  bool _isInitialized = false;
};

}  // namespace Tellwick::Kit::Core
