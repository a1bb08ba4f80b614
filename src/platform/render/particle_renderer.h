#pragma once
// Draws the live particles of every enabled particle system as camera-facing billboards, soft at the
// edges, in one instanced draw over the scene already in the target: depth-tested against it,
// without writing depth, blended back to front. Gathering and sorting are separate from drawing so
// they can be checked without a GL context; the GPU half is created with its context current.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"
#include "platform/render/render_view.h"

namespace Engine {

struct Billboard {
  Vector3 center;
  float size = 1.0f;
  Color color;
  float depth = 0.0f;  // distance along the view axis
};

// The billboards of one view, farthest first; the list keeps its storage between frames.
class BillboardList {
 public:
  void Gather(const RenderView& view);
  const std::vector<Billboard>& Items() const { return _items; }

 private:
  std::vector<Billboard> _items;
};

class ParticleRenderer {
 public:
  static std::unique_ptr<ParticleRenderer> Create(std::string& error);
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  // Gathers and draws; the target's framebuffer and viewport are already bound. Returns the
  // number of billboards drawn.
  int Render(const RenderView& view, const Matrix4x4& viewProjection);

 private:
  struct Gpu;
  explicit ParticleRenderer(std::unique_ptr<Gpu> gpu);

  std::unique_ptr<Gpu> _gpu;
  BillboardList _billboards;
};

}  // namespace Engine
