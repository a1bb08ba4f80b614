/*
 * Renders the scene and the UI without a window, into a framebuffer object of fixed size, and
 * reads the picture back. Create opens the shared display, makes a context, then the framebuffer
 * and both renderers inside it, and hands them over together in a Context. Methods that reach
 * OpenGL make that context current first, so several renderers can take turns on one thread. The
 * picture stays in the framebuffer until the next drawing, so ReadPixels and WritePng come after
 * Render.
 */
#include "platform/render/offscreen_renderer.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "platform/render/framebuffer_picture.h"
#include "platform/render/ui_renderer.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/ui_system.h"

namespace Engine {
namespace {

EGLDisplay OpenDisplay(std::string& error) {
  // Surfaceless first: Mesa's software rasterizer needs no device node there.
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // A display that doesn't initialise isn't fatal; the search goes on with the devices below,
    // and error is set only when nothing is left to try.
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  }
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_device")) {
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    // Looks at no more than eight devices and takes the first that initialises.
    if (eglQueryDevicesEXT(8, devices, &count)) {
      for (EGLint i = 0; i < count; ++i) {
        EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
      }
    }
  }
  error = "no EGL device is available for offscreen rendering";
  return EGL_NO_DISPLAY;
}

// Opened once and kept: terminating the display unloads the driver, which leaves its allocations
// behind for the leak checker, and reopening it costs more than a picture.
EGLDisplay SharedDisplay(std::string& error) {
  // Declared before the display because the display's initialiser writes to it. The outcome of the
  // first call is kept, a failure included, so later callers get the same message without another
  // attempt.
  static std::string openError;
  static EGLDisplay display = OpenDisplay(openError);
  error = openError;
  return display;
}

}  // namespace

// Owns the OpenGL state of one renderer. It may be destroyed half built, since Create drops it at
// whichever step fails.
struct OffscreenRenderer::Context {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint framebuffer = 0;
  GLuint renderbuffers[2] = {0, 0};
  // Made and destroyed with the context current, so it goes first.
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<UiRenderer> ui;
  UiFrameStats uiStats;

  void MakeCurrent() const { eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context); }

  ~Context() {
    // Without a context no OpenGL object was made, and no OpenGL call would be valid.
    if (context == EGL_NO_CONTEXT) return;
    MakeCurrent();
    renderer.reset();
    ui.reset();
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    // Names still 0 are ignored, so this also holds when Create stopped early.
    glDeleteRenderbuffers(2, renderbuffers);
    // A context that is still current would only be marked for destruction, so it is released
    // first. The display stays open for the other renderers.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
  }
};

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height, std::string& error) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    error = "the picture size " + std::to_string(width) + "x" + std::to_string(height) +
            " is outside 1x1 to 8192x8192";
    return nullptr;
  }
  auto gpu = std::make_unique<Context>();
  gpu->display = SharedDisplay(error);
  if (gpu->display == EGL_NO_DISPLAY) return nullptr;
  // MakeCurrent binds the context with no surface at all, which EGL permits only with this
  // extension.
  if (!epoxy_has_egl_extension(gpu->display, "EGL_KHR_surfaceless_context")) {
    error = "the EGL device cannot render without a surface";
    return nullptr;
  }
  // EGL starts out with OpenGL ES, and eglCreateContext follows the API bound at that moment, so
  // this has to come first.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "the EGL device has no desktop OpenGL";
    return nullptr;
  }
  // Any surface kind: the picture goes to a framebuffer object, never to a surface.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // The call also succeeds when nothing matches, so the count is checked as well.
  if (!eglChooseConfig(gpu->display, configAttributes, &config, 1, &configs) || configs == 0) {
    error = "the EGL device offers no OpenGL configuration";
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                      3,
                                      EGL_CONTEXT_MINOR_VERSION,
                                      3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  gpu->context = eglCreateContext(gpu->display, config, EGL_NO_CONTEXT, contextAttributes);
  if (gpu->context == EGL_NO_CONTEXT) {
    error = "the EGL device cannot make an OpenGL 3.3 core context";
    return nullptr;
  }
  // From here on the OpenGL calls, those in the renderers' own Create included, need this context.
  gpu->MakeCurrent();

  glGenFramebuffers(1, &gpu->framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu->framebuffer);
  // The first holds colour, the second depth; both have the picture's size, as every render into
  // the framebuffer assumes.
  glGenRenderbuffers(2, gpu->renderbuffers);
  glBindRenderbuffer(GL_RENDERBUFFER, gpu->renderbuffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gpu->renderbuffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, gpu->renderbuffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu->renderbuffers[1]);
  // Checked only once both attachments are in place.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen framebuffer is incomplete";
    return nullptr;
  }
  gpu->renderer = SceneRenderer::Create(error);
  if (!gpu->renderer) return nullptr;
  gpu->ui = UiRenderer::Create(error);
  if (!gpu->ui) return nullptr;
  return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(width, height, std::move(gpu)));
}

OffscreenRenderer::OffscreenRenderer(int width, int height, std::unique_ptr<Context> context)
    : _width(width), _height(height), _context(std::move(context)) {}

OffscreenRenderer::~OffscreenRenderer() = default;

FrameStats OffscreenRenderer::Render(RenderView view) {
  // Another renderer's context may have been made current since the last call.
  _context->MakeCurrent();
  FrameStats stats = _context->renderer->Render(view, RenderTarget{_context->framebuffer, _width, _height});
  // Comes after the scene so that the UI lies on top of it in the same framebuffer.
  RenderUi();
  // Waits until the GPU is done, so a time taken around Render covers the drawing itself and not
  // just the sending of commands.
  glFinish();
  return stats;
}

// Draws the UI alone over what the framebuffer holds. Unlike Render it doesn't wait for the GPU; a
// caller who measures it follows up with WaitForGpu.
const UiFrameStats& OffscreenRenderer::RenderUi() {
  _context->MakeCurrent();
  // Cleared before the lookup, so without a UI system the stats are empty and not the previous
  // frame's.
  _context->uiStats = {};
  if (UiSystem* ui = UiSystem::Find())
    _context->uiStats = _context->ui->Render(*ui, RenderTarget{_context->framebuffer, _width, _height},
                                             UiScreen::Get().Size());
  return _context->uiStats;
}

void OffscreenRenderer::WaitForGpu() const {
  _context->MakeCurrent();
  glFinish();
}

const SceneDrawList& OffscreenRenderer::DrawList() const { return _context->renderer->DrawList(); }

// The reference follows the renderer: the next Render or RenderUi overwrites what it shows.
const UiFrameStats& OffscreenRenderer::UiStats() const { return _context->uiStats; }

void OffscreenRenderer::ReadPixels(std::vector<std::uint8_t>& rgba) const {
  _context->MakeCurrent();
  ReadFramebufferPixels(_context->framebuffer, _width, _height, rgba);
}

// Reads the framebuffer afresh into a temporary array, so each call costs a full readback.
bool OffscreenRenderer::WritePng(const std::string& path, std::string& error) const {
  std::vector<std::uint8_t> rgba;
  ReadPixels(rgba);
  return WritePngFile(path, _width, _height, rgba, error);
}

}  // namespace Engine
