#include "platform/window/window.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/input/input_state.h"
#include "platform/log/log.h"
#include "platform/render/framebuffer_picture.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/ui_system.h"
#include "platform/window/sdl_keys.h"

#if defined(__SANITIZE_ADDRESS__)
// The session bus library SDL brings up keeps a buffer it never frees; that is not ours to fix.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace Engine {

struct Window::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  ~Sdl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // The video subsystem and the GL library stay loaded until the process ends: unloading them would
    // turn what the drivers still hold into memory no one can reach, which the leak checker reports.
  }
};

namespace {

bool MouseButtonOf(std::uint8_t sdlButton, MouseButton& button) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      button = MouseButton::Left;
      return true;
    case SDL_BUTTON_MIDDLE:
      button = MouseButton::Middle;
      return true;
    case SDL_BUTTON_RIGHT:
      button = MouseButton::Right;
      return true;
    default:
      return false;
  }
}

// SDL falls back to a driver that shows nothing when there is no display; only a driver asked for by
// name may be one of those.
bool DisplayAvailable(std::string& reason) {
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if (requested && *requested) return true;
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const bool hasX11 = x11 && *x11;
  const bool hasWayland = wayland && *wayland;
  if (!hasX11 && !hasWayland) {
    reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  // Only the display that is named is tried, so an unreachable one fails in SDL's one message
  // rather than in the other system's library printing its own complaint.
  if (hasX11 != hasWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 ? "x11" : "wayland");
  return true;
}

bool ShowsNothing(const char* driver) {
  return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, WindowOpenError& error) {
  SDL_SetMainReady();
  // Touches and clicks stay apart: the game reads each on its own.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (!DisplayAvailable(error.message)) {
    error.noDisplay = true;
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error.noDisplay = true;
    error.message = SDL_GetError();
    return nullptr;
  }
  auto sdl = std::make_unique<Sdl>();
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if ((!requested || !*requested) && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    error.noDisplay = true;
    error.message = "no video driver could reach the display";
    return nullptr;
  }
  // A load of our own, so destroying the window does not unload the GL library (see ~Sdl).
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    error.message = std::string("no OpenGL library: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  sdl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 settings.width, settings.height, flags);
  if (!sdl->window) {
    error.message = std::string("the window cannot be opened: ") + SDL_GetError();
    return nullptr;
  }
  sdl->context = SDL_GL_CreateContext(sdl->window);
  if (!sdl->context) {
    error.message = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(sdl->window, sdl->context);
  std::unique_ptr<Window> window(new Window(std::move(sdl)));
  window->_vsync = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
  std::string rendererError;
  window->_renderer = SceneRenderer::Create(rendererError);
  if (!window->_renderer) {
    error.message = "the scene renderer cannot start: " + rendererError;
    return nullptr;
  }
  window->_ui = UiRenderer::Create(rendererError);
  if (!window->_ui) {
    error.message = "the UI renderer cannot start: " + rendererError;
    return nullptr;
  }
  window->UpdateSize();
  Log::Info("Window {0}x{1} on {2}, {3}", window->_width, window->_height, SDL_GetCurrentVideoDriver(),
            window->_vsync ? "frames synced to the display" : "frames paced by the target frame rate");
  return window;
}

Window::Window(std::unique_ptr<Sdl> sdl) : _sdl(std::move(sdl)) {}

Window::~Window() {
  // The renderer's GPU copies belong to this context.
  SDL_GL_MakeCurrent(_sdl->window, _sdl->context);
  _renderer.reset();
  _ui.reset();
}

void Window::UpdateSize() {
  SDL_GL_GetDrawableSize(_sdl->window, &_width, &_height);
  if (_width < 1) _width = 1;
  if (_height < 1) _height = 1;
}

void Window::PollEvents(InputState& input) {
  input.BeginFrame();
  int windowWidth = 1;
  int windowHeight = 1;
  SDL_GetWindowSize(_sdl->window, &windowWidth, &windowHeight);
  input.SetWindowSize(windowWidth, windowHeight);
  // Canvases are laid out in window pixels, like the pointers; the UI pass stretches them onto the
  // drawable, which is larger on a high-density display.
  UiScreen::Get().SetSize({static_cast<float>(windowWidth), static_cast<float>(windowHeight)});
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        _closeRequested = true;
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            _closeRequested = true;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            input.SetWindowSize(event.window.data1, event.window.data2);
            UpdateSize();
            break;
          case SDL_WINDOWEVENT_LEAVE:
            input.OnMouseLeft();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input.OnFocusLost();
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        if (!event.key.repeat) input.OnKeyDown(KeyFromSdlScancode(event.key.keysym.scancode));
        break;
      case SDL_KEYUP:
        input.OnKeyUp(KeyFromSdlScancode(event.key.keysym.scancode));
        break;
      case SDL_MOUSEMOTION:
        input.OnMouseMove(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        MouseButton button;
        if (!MouseButtonOf(event.button.button, button)) break;
        input.OnMouseMove(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (event.type == SDL_MOUSEBUTTONDOWN)
          input.OnMouseButtonDown(button);
        else
          input.OnMouseButtonUp(button);
        break;
      }
      case SDL_FINGERDOWN:
        input.OnFingerDown(event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
        break;
      case SDL_FINGERMOTION:
        input.OnFingerMove(event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
        break;
      case SDL_FINGERUP:
        input.OnFingerUp(event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
        break;
      default:
        break;
    }
  }
}

FrameStats Window::Render(const RenderView& view) {
  SDL_GL_MakeCurrent(_sdl->window, _sdl->context);
  const FrameStats stats = _renderer->Render(view, RenderTarget{0, _width, _height});
  DrawUi();
  return stats;
}

void Window::DrawUi() {
  _uiStats = {};
  if (UiSystem* ui = UiSystem::Find())
    _uiStats = _ui->Render(*ui, RenderTarget{0, _width, _height}, UiScreen::Get().Size());
}

void Window::Clear() {
  SDL_GL_MakeCurrent(_sdl->window, _sdl->context);
  const EnvironmentSettings env = ActiveEnvironment();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, _width, _height);
  glClearColor(env.skyHorizonColor.r, env.skyHorizonColor.g, env.skyHorizonColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawUi();
}

void Window::Present() { SDL_GL_SwapWindow(_sdl->window); }

bool Window::WritePng(const std::string& path, std::string& error) const {
  SDL_GL_MakeCurrent(_sdl->window, _sdl->context);
  std::vector<std::uint8_t> rgba;
  ReadFramebufferPixels(0, _width, _height, rgba);
  // The window has no alpha of its own to keep.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return WritePngFile(path, _width, _height, rgba, error);
}

}  // namespace Engine
