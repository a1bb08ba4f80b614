#pragma once
// Draws what the current runtime's scenes hold into the framebuffer of whatever OpenGL 3.3 core
// context is current: the offscreen picture's or a window's. It owns the GPU copies of the meshes
// it has drawn, so it must be created and destroyed with its context current.

#include <memory>
#include <string>

#include "platform/render/render_environment.h"
#include "platform/render/render_view.h"
#include "platform/render/scene_draw_list.h"

namespace Engine {

struct FogSettings;
class ParticleRenderer;

// Of the picture's own pass; the sun's shadow pass is counted apart.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int culled = 0;
  int shadowDrawCalls = 0;
  int shadowTriangles = 0;
  int particles = 0;
  int skinned = 0;  // instances drawn in a pose of their bones
};

// Where a frame goes: a framebuffer object (0 is the window's) and its size in pixels.
struct RenderTarget {
  unsigned framebuffer = 0;
  int width = 1;
  int height = 1;
};

class SceneRenderer {
 public:
  // Null, with the reason in error, when the current context cannot build the renderer's shaders.
  static std::unique_ptr<SceneRenderer> Create(std::string& error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws the scenes from the view (its aspect is set to the target's). Sky, sun and ambient come
  // from the scene's render environment, fog from the current render pipeline's first renderer
  // feature when that is an active fog feature (in the environment's fog colour when it has one).
  FrameStats Render(RenderView view, const RenderTarget& target);
  const SceneDrawList& DrawList() const { return _draws; }

 private:
  struct Gpu;
  explicit SceneRenderer(std::unique_ptr<Gpu> gpu);

  std::unique_ptr<Gpu> _gpu;
  std::unique_ptr<ParticleRenderer> _particles;
  SceneDrawList _draws;
  // The sun's view of the same scenes: it builds and uploads no mesh of its own.
  SceneDrawList _casters{_draws.Meshes()};
};

// The fog the current render pipeline asks for: its first renderer data's feature at index 0 when
// that is an active fog feature; null otherwise.
const FogSettings* ActiveFog();
// The scene's render environment, or the defaults when it has none.
EnvironmentSettings ActiveEnvironment();

}  // namespace Engine
