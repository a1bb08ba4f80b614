/*
 * Turns key, mouse and finger events into state that can be read once per frame. BeginFrame must
 * run before a frame's events: it forgets the last frame's presses, releases and lifted fingers,
 * while held keys and buttons carry over. Handlers record a change beside the held state, so a key
 * pressed and released within one frame still shows both.
 */
#include "platform/input/input_state.h"

#include <algorithm>

namespace Engine {

void InputState::BeginFrame() {
  _keysPressed.reset();
  _keysReleased.reset();
  _buttonsPressed.reset();
  _buttonsReleased.reset();
  // Closes the gaps in place, keeping the order: touches that are Moved, Ended and Began become
  // two Stationary ones.
  int kept = 0;
  for (int i = 0; i < _touchCount; ++i) {
    if (_touches[i].phase == TouchPhase::Ended) continue;
    _touches[kept] = _touches[i];
    _touches[kept].phase = TouchPhase::Stationary;
    ++kept;
  }
  _touchCount = kept;
}

void InputState::SetWindowSize(int width, int height) {
  // At least one pixel, so a window reported as 0 wide doesn't collapse finger positions onto one
  // edge.
  _windowWidth = std::max(width, 1);
  _windowHeight = std::max(height, 1);
}

void InputState::OnKeyDown(Key key) {
  // A repeated down event for a held key is not a new press.
  if (_keysHeld.test(Index(key))) return;
  _keysHeld.set(Index(key));
  _keysPressed.set(Index(key));
}

void InputState::OnKeyUp(Key key) {
  // After OnFocusLost the key no longer counts as held, so its late up event doesn't report a
  // second release.
  if (!_keysHeld.test(Index(key))) return;
  _keysHeld.reset(Index(key));
  _keysReleased.set(Index(key));
}

void InputState::OnFocusLost() {
  // Merged rather than assigned, to keep releases already recorded this frame.
  _keysReleased |= _keysHeld;
  _keysHeld.reset();
  _buttonsReleased |= _buttonsHeld;
  _buttonsHeld.reset();
  // The fingers' lifts go to the window that has the focus now.
  for (int i = 0; i < _touchCount; ++i) _touches[i].phase = TouchPhase::Ended;
}

void InputState::OnMouseMove(float x, float y) {
  _mousePosition = {x, y};
  // A held button keeps reporting the pointer after it left the window.
  _mouseInWindow =
      x >= 0.0f && y >= 0.0f && x < static_cast<float>(_windowWidth) && y < static_cast<float>(_windowHeight);
}

void InputState::OnMouseButtonDown(MouseButton button) {
  if (_buttonsHeld.test(Index(button))) return;
  _buttonsHeld.set(Index(button));
  _buttonsPressed.set(Index(button));
}

void InputState::OnMouseButtonUp(MouseButton button) {
  if (!_buttonsHeld.test(Index(button))) return;
  _buttonsHeld.reset(Index(button));
  _buttonsReleased.set(Index(button));
}

void InputState::OnMouseLeft() { _mouseInWindow = false; }

Vector2 InputState::Pixels(float x, float y) const {
  return {x * static_cast<float>(_windowWidth), y * static_cast<float>(_windowHeight)};
}

// The pointer refers to a slot in _touches, which BeginFrame may give to another finger.
Touch* InputState::Find(std::int64_t fingerId) {
  for (int i = 0; i < _touchCount; ++i)
    if (_touches[i].fingerId == fingerId) return &_touches[i];
  return nullptr;
}

const Touch* InputState::FindTouch(std::int64_t fingerId) const {
  return const_cast<InputState*>(this)->Find(fingerId);
}

void InputState::OnFingerDown(std::int64_t fingerId, float x, float y) {
  Touch* touch = Find(fingerId);
  // An id still in the list, even one that ended this frame, reuses its slot, so no id appears
  // twice.
  if (!touch) {
    // Lifted fingers keep their slots until BeginFrame. A finger turned away here has no entry, so
    // its later moves and lift do nothing.
    if (_touchCount == kMaxTouches) return;
    touch = &_touches[_touchCount++];
    touch->fingerId = fingerId;
  }
  touch->position = Pixels(x, y);
  touch->phase = TouchPhase::Began;
}

void InputState::OnFingerMove(std::int64_t fingerId, float x, float y) {
  Touch* touch = Find(fingerId);
  // A move arriving after the lift or a focus loss must not revive the touch.
  if (!touch || touch->phase == TouchPhase::Ended) return;
  touch->position = Pixels(x, y);
  // A finger that came down this frame still began this frame.
  if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
}

void InputState::OnFingerUp(std::int64_t fingerId, float x, float y) {
  Touch* touch = Find(fingerId);
  if (!touch) return;
  touch->position = Pixels(x, y);
  touch->phase = TouchPhase::Ended;
}

}  // namespace Engine
