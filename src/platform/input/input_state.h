#pragma once
// What the keyboard, the mouse and the touch screen did, frame by frame, in window pixels. The
// window feeds the runtime's service (Runtime::Service<InputState>()) between frames; behaviours
// read it during the frame; a headless run leaves it empty. Fixed storage: nothing allocates.

#include <array>
#include <bitset>
#include <cstdint>
#include <span>

#include "platform/core/runtime.h"
#include "platform/input/key.h"
#include "platform/math/vector2.h"

namespace Engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
  std::int64_t fingerId = 0;
  Vector2 position;  // window pixels, origin at the top left
  TouchPhase phase = TouchPhase::Began;
};

class InputState : public RuntimeService {
 public:
  // More fingers than this at once are ignored until one lifts.
  static constexpr int kMaxTouches = 10;

  // Starts a frame's events: what was pressed, released or lifted last frame is forgotten.
  void BeginFrame();
  // Finger positions arrive as fractions of the window; this turns them into pixels.
  void SetWindowSize(int width, int height);
  int WindowWidth() const { return _windowWidth; }
  int WindowHeight() const { return _windowHeight; }

  void OnKeyDown(Key key);
  void OnKeyUp(Key key);
  // Focus went elsewhere: every held key and button is let go.
  void OnFocusLost();

  void OnMouseMove(float x, float y);
  void OnMouseButtonDown(MouseButton button);
  void OnMouseButtonUp(MouseButton button);
  void OnMouseLeft();

  // Coordinates are fractions of the window from 0 to 1.
  void OnFingerDown(std::int64_t fingerId, float x, float y);
  void OnFingerMove(std::int64_t fingerId, float x, float y);
  void OnFingerUp(std::int64_t fingerId, float x, float y);

  bool IsKeyHeld(Key key) const { return _keysHeld.test(Index(key)); }
  bool WasKeyPressed(Key key) const { return _keysPressed.test(Index(key)); }
  bool WasKeyReleased(Key key) const { return _keysReleased.test(Index(key)); }

  bool IsMouseButtonHeld(MouseButton button) const { return _buttonsHeld.test(Index(button)); }
  bool WasMouseButtonPressed(MouseButton button) const { return _buttonsPressed.test(Index(button)); }
  bool WasMouseButtonReleased(MouseButton button) const { return _buttonsReleased.test(Index(button)); }
  // The last position the pointer had over the window.
  Vector2 MousePosition() const { return _mousePosition; }
  bool IsMouseInWindow() const { return _mouseInWindow; }

  // This frame's touches: the fingers down, plus those lifted during the frame (phase Ended).
  std::span<const Touch> Touches() const { return {_touches.data(), static_cast<std::size_t>(_touchCount)}; }
  const Touch* FindTouch(std::int64_t fingerId) const;

 private:
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  static std::size_t Index(MouseButton button) { return static_cast<std::size_t>(button); }
  Vector2 Pixels(float x, float y) const;
  Touch* Find(std::int64_t fingerId);

  std::bitset<kKeyCount> _keysHeld;
  std::bitset<kKeyCount> _keysPressed;
  std::bitset<kKeyCount> _keysReleased;
  std::bitset<kMouseButtonCount> _buttonsHeld;
  std::bitset<kMouseButtonCount> _buttonsPressed;
  std::bitset<kMouseButtonCount> _buttonsReleased;
  Vector2 _mousePosition;
  bool _mouseInWindow = false;
  std::array<Touch, kMaxTouches> _touches{};
  int _touchCount = 0;
  int _windowWidth = 1;
  int _windowHeight = 1;
};

}  // namespace Engine
