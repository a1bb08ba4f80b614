#pragma once
// Steering from a finger dragged across a screen element: the steering value follows the finger's
// speed (this frame's pixel movement in canvas units, times multiplier), pressing the element runs,
// a finger held still stops steering two frames after it last moved, and after a release the
// steering eases back to zero.

#include <cstdint>

#include "kit/ui/ui_element.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/ui_events/pointer_event_data.h"

namespace Mossbank::Galeway {

class PlayerDragInput final : public Engine::Behaviour {
  ENGINE_OBJECT(PlayerDragInput, "Mossbank.Galeway.PlayerDragInput", Engine::Behaviour)
 public:
  // Ahead of the player's racer and the level manager, which read the shared input this frame.
  static constexpr int kExecutionOrder = -10;

  float multiplier = 100.0f;
  Engine::Ref<Tellwick::Kit::Ui::UiElement> dragInput;
  std::int64_t lastInputTime = 0;

  static void DeclareFields(Engine::Fields<PlayerDragInput>& f) {
    f.Add("multiplier", &PlayerDragInput::multiplier);
    f.Add("dragInput", &PlayerDragInput::dragInput);
  }

  void OnCreate() override;
  void OnDestroyed() override;
  void OnFrame() override;
  void OnAfterFrame() override;

  void OnInputDrag(Tellwick::Kit::Core::PointerEventTrigger* source,
                   const Engine::PointerEventData& eventData);
};

}  // namespace Mossbank::Galeway
