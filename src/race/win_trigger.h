#pragma once
// The finish: a racer entering its trigger completes the race, and the effect plays when that
// racer leads the standings.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/particles/particle_system.h"

namespace Mossbank::Galeway {

class WinTrigger : public Engine::Behaviour {
  ENGINE_OBJECT(WinTrigger, "Mossbank.Galeway.WinTrigger", Engine::Behaviour)
 public:
  Engine::Ref<Engine::ParticleSystem> ps;

  static void DeclareFields(Engine::Fields<WinTrigger>& f) { f.Add("ps", &WinTrigger::ps); }

  void OnTriggerContactBegin(Engine::Collider& other) override;
};

}  // namespace Mossbank::Galeway
