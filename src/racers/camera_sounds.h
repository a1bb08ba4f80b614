#pragma once
// Whooshes as the camera passes through marked scenery. The trigger relay on the camera's trigger
// volume reports what it enters; the ground never whooshes, whatever layer it is on.

#include <vector>

#include "kit/core/behaviours/trigger_controller.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/random.h"
#include "platform/physics_scene/collider.h"

namespace Mossbank::Galeway {

class CameraSounds final : public Engine::Behaviour {
  ENGINE_OBJECT(CameraSounds, "Mossbank.Galeway.CameraSounds", Engine::Behaviour)
 public:
  Engine::Ref<Tellwick::Kit::Core::TriggerController> trigger;
  // Pooled templates, each holding a sound instance; one is picked at random per whoosh.
  std::vector<Engine::Ref<Engine::SceneObject>> whooshSoundTemplates;
  Engine::LayerMask whooshSoundLayerMask;

  static void DeclareFields(Engine::Fields<CameraSounds>& f) {
    f.Add("trigger", &CameraSounds::trigger)
        .Add("whooshSoundTemplates", &CameraSounds::whooshSoundTemplates)
        .Add("whooshSoundLayerMask", &CameraSounds::whooshSoundLayerMask);
  }

  // The pick comes from a stream of its own, so what the camera brushes never shifts the race's draws.
  static Engine::Random& WhooshStream();

  void OnBeforeFirstFrame() override;
  void OnEnterTrigger(Tellwick::Kit::Core::TriggerController* source, Engine::Collider* collider);
};

}  // namespace Mossbank::Galeway
