#pragma once
// Base of the kit's behaviours that have one explicit set-up step, run once at a moment chosen in the
// authored data and only after the behaviours listed in requireInitialized have run theirs.
// Authored lists of behaviours are plain reflected fields (std::vector<Ref<...>>).

#include <vector>

#include "kit/core/init/initialized_base.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Core {

class InitializedBehaviour : public detail::InitializedBase<InitializedBehaviour> {
  ENGINE_OBJECT(InitializedBehaviour, "Tellwick.Kit.Core.InitializedBehaviour",
                detail::InitializedBase<InitializedBehaviour>)
 public:
  // Prerequisites: must be initialized before this one may initialize. Entries may be missing.
  std::vector<Engine::Ref<InitializedBehaviour>> requireInitialized;
  // Initialized right after this one, in order.
  std::vector<Engine::Ref<InitializedBehaviour>> initializeAfter;

  static void DeclareFields(Engine::Fields<InitializedBehaviour>& f) {
    Super::DeclareFields(f);
    f.Add("requireInitialized", &InitializedBehaviour::requireInitialized);
    f.Add("initializeAfter", &InitializedBehaviour::initializeAfter);
  }

  // Runs Initialization unless it ran already (force runs it again); defers while a prerequisite
  // is uninitialized and retries by itself when the last of them finishes.
  void Initialize(bool force = false) override;

 protected:
  // Kept for subclasses of the older kit; the framework never calls it.
  virtual void RegisterRequired() {}

 private:
  void OnRequiredInitialized(InitializedBehaviour* source);
};

}  // namespace Tellwick::Kit::Core
