#pragma once
// The base of the play-and-undo effects that run as routines on their own object. The base effect
// waits one frame and ends.

#include <string>

#include "kit/core/effects/i_effect.h"
#include "kit/core/init/initialized_behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/routine.h"

namespace Tellwick::Kit::Core {

class AsyncEffect : public InitializedBehaviour, public IEffect {
  ENGINE_OBJECT(AsyncEffect, "Tellwick.Kit.Core.AsyncEffect", InitializedBehaviour)
 public:
  static void DeclareFields(Engine::Fields<AsyncEffect>& f) { f.Add("_id", &AsyncEffect::_id); }

  std::string _id;

  const std::string& id() const override { return _id; }
  bool playing() const override { return _playing; }
  void PlayEffect() override;
  void UndoEffect() override;

 protected:
  void Initialization() override {}
  void playing(bool value) { _playing = value; }
  virtual Engine::Routine PlayRoutine();
  virtual Engine::Routine UndoRoutine();
  // The routines of the last PlayEffect and UndoEffect; null once stopped or never started.
  Engine::RoutineHandle _play;
  Engine::RoutineHandle _undo;

 private:
  bool _playing = false;
};

}  // namespace Tellwick::Kit::Core
