#pragma once
// What both kit generations' InitializedBehaviour share: the event, the timing flags and the timing
// handlers. Self is the kit's InitializedBehaviour, which supplies Initialize and Initialization.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/events/event.h"

namespace Tellwick::Kit::Core::detail {

template <class Self>
class InitializedBase : public Engine::Behaviour {
 public:
  // Raised with this behaviour each time its Initialization has run.
  Engine::Event<Self*> onInitialized;
  // Initialize at creation, and retry when enabled while still uninitialized.
  bool initOnAwake = true;
  // Initialize before the first frame.
  bool initOnStart = false;

  static void DeclareFields(Engine::Fields<Self>& f) {
    f.template Add<bool>("initOnAwake", &InitializedBase::initOnAwake);
    f.template Add<bool>("initOnStart", &InitializedBase::initOnStart);
  }

  virtual void Initialize(bool force = false) = 0;
  bool isInitialized() const { return _isInitialized; }

  void OnCreate() override {
    Behaviour::OnCreate();
    if (initOnAwake) Initialize(false);
  }
  void OnEnabled() override {
    Behaviour::OnEnabled();
    if (initOnAwake && !_isInitialized) Initialize(false);
  }
  void OnBeforeFirstFrame() override {
    Behaviour::OnBeforeFirstFrame();
    if (initOnStart) Initialize(false);
  }
  void OnDestroyed() override {}

 protected:
  virtual void Initialization() = 0;
  void isInitialized(bool value) { _isInitialized = value; }

 private:
  bool _isInitialized = false;
};

}  // namespace Tellwick::Kit::Core::detail
