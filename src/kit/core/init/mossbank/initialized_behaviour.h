#pragma once
// The newer kit's behaviour base with one explicit set-up step, run once at creation or before the
// first frame; it has no prerequisites.

#include "kit/core/init/initialized_base.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/events/event.h"

namespace Mossbank::Kit::Core {

class InitializedBehaviour : public Tellwick::Kit::Core::detail::InitializedBase<InitializedBehaviour> {
  ENGINE_OBJECT(InitializedBehaviour, "Mossbank.Kit.Core.InitializedBehaviour",
                Tellwick::Kit::Core::detail::InitializedBase<InitializedBehaviour>)
 public:
  // Runs Initialization unless it ran already; force runs it again.
  void Initialize(bool force = false) override;
};

}  // namespace Mossbank::Kit::Core
