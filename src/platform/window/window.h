#pragma once
// A desktop window with an OpenGL 3.3 core context that the scene renderer draws into, and the
// source of the raw input the game reads.

#include <memory>
#include <string>

#include "platform/render/scene_renderer.h"
#include "platform/render/ui_renderer.h"

namespace Engine {

class InputState;

struct WindowSettings {
  int width = 540;  // pixels; portrait, as on a phone
  int height = 960;
  bool fullscreen = false;
  std::string title = "Galeway";
};

struct WindowOpenError {
  bool noDisplay = false;  // nothing to show a window on, as opposed to a display that refused one
  std::string message;
};

class Window {
 public:
  // Null, with the reason in error, when no window with a 3.3 core context can be opened.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, WindowOpenError& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Feeds the events that arrived since the last call into input (a new input frame begins).
  void PollEvents(InputState& input);
  // The window was closed by the person or the desktop.
  bool CloseRequested() const { return _closeRequested; }
  // The swap waits for the display's refresh, so the loop need not sleep.
  bool HasVsync() const { return _vsync; }
  // Size of the picture in pixels.
  int Width() const { return _width; }
  int Height() const { return _height; }

  // Draws the scenes into the back buffer, the canvases over them; nothing is shown until Present.
  FrameStats Render(const RenderView& view);
  // Fills the back buffer with the sky of the scene's environment and draws the canvases over it,
  // for frames without a view.
  void Clear();
  // What the UI pass of the last frame drew.
  const UiFrameStats& UiStats() const { return _uiStats; }
  void Present();
  // Writes the back buffer (the frame last rendered and not yet presented) as a PNG.
  bool WritePng(const std::string& path, std::string& error) const;

 private:
  struct Sdl;
  explicit Window(std::unique_ptr<Sdl> sdl);
  void UpdateSize();
  void DrawUi();

  std::unique_ptr<Sdl> _sdl;
  std::unique_ptr<SceneRenderer> _renderer;
  std::unique_ptr<UiRenderer> _ui;
  UiFrameStats _uiStats;
  int _width = 1;
  int _height = 1;
  bool _vsync = false;
  bool _closeRequested = false;
};

}  // namespace Engine
