/*
 * Writes steering (x) and running (z) into the shared player input. Drag events set x and stamp
 * the frame number, OnFrame sets z from the press and eases x once released, and OnAfterFrame
 * clears x when the stamp is too old. The drag handler is attached on creation and removed on
 * destruction.
 */
#include "racers/player_drag_input.h"

#include "platform/core/time.h"
#include "platform/math/scalar_math.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

namespace {
// A fast swipe would otherwise ask for more than full steering, and the racer's sideways input
// also lengthens its run: it would outrun its top speed.
constexpr float kMaxSteering = 1.0f;
}  // namespace

void PlayerDragInput::OnCreate() {
  Behaviour::OnCreate();
  if (dragInput) dragInput->onDrag.Add(this, &PlayerDragInput::OnInputDrag);
}

void PlayerDragInput::OnDestroyed() {
  Behaviour::OnDestroyed();
  if (dragInput) dragInput->onDrag.Remove(this, &PlayerDragInput::OnInputDrag);
}

void PlayerDragInput::OnInputDrag(Tellwick::Kit::Core::PointerEventTrigger*,
                                  const Engine::PointerEventData& eventData) {
  GameData* game = GameData::instance.Get();
  if (!game) return;
  const Tellwick::Kit::Ui::CanvasHelper* helper = dragInput ? dragInput->canvasHelper.Get() : nullptr;
  // Without a canvas helper the scale is 0, so a drag gives no steering instead of one measured in
  // raw pixels.
  const float toCanvas = helper ? helper->scaleFactorInv : 0.0f;
  game->playerInput.x =
      Engine::Math::Clamp(eventData.delta.x * toCanvas * multiplier, -kMaxSteering, kMaxSteering);
  lastInputTime = Engine::Time::FrameCount();
}

void PlayerDragInput::OnFrame() {
  Behaviour::OnFrame();
  GameData* game = GameData::instance.Get();
  if (!game || !dragInput) return;
  if (dragInput->IsPress()) {
    game->playerInput.z = 1.0f;
  } else {
    game->playerInput.z = 0.0f;
    // At a frame time of 0.02 the factor is 0.04, so an x of 0.5 becomes 0.48.
    game->playerInput.x = Engine::Math::Lerp(game->playerInput.x, 0.0f, 2.0f * Engine::Time::DeltaTime());
  }
}

void PlayerDragInput::OnAfterFrame() {
  Behaviour::OnAfterFrame();
  GameData* game = GameData::instance.Get();
  if (!game) return;
  // A drag in frame 10 still counts in frame 12; frame 13 is the first to clear x.
  if (lastInputTime + 2 < Engine::Time::FrameCount()) game->playerInput.x = 0.0f;
}

}  // namespace Mossbank::Galeway
