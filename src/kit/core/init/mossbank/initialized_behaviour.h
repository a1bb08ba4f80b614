#pragma once
// The newer kit's behaviour base with one explicit set-up step, run once at creation or before the
// first frame; it has no prerequisites.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/events/event.h"

namespace Mossbank::Kit::Core {

class InitializedBehaviour : public Engine::Behaviour {
  ENGINE_OBJECT(InitializedBehaviour, "Mossbank.Kit.Core.InitializedBehaviour", Engine::Behaviour)
 public:
  // Raised with this behaviour each time its Initialization has run.
  Engine::Event<InitializedBehaviour*> onInitialized;
  // Initialize at creation, and retry when enabled while still uninitialized.
  bool initOnAwake = true;
  // Initialize before the first frame.
  bool initOnStart = false;

  static void DeclareFields(Engine::Fields<InitializedBehaviour>& f) {
    f.Add("initOnAwake", &InitializedBehaviour::initOnAwake);
    f.Add("initOnStart", &InitializedBehaviour::initOnStart);
  }

  // Runs Initialization unless it ran already; force runs it again.
  virtual void Initialize(bool force = false);
  bool isInitialized() const { return _isInitialized; }

  void OnCreate() override;
  void OnEnabled() override;
  void OnBeforeFirstFrame() override;
  void OnDestroyed() override {}

 protected:
  virtual void Initialization() = 0;
  void isInitialized(bool value) { _isInitialized = value; }

 private:
  bool _isInitialized = false;
};

}  // namespace Mossbank::Kit::Core
