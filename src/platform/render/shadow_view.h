#pragma once
// Where the sun's shadow map looks: an orthographic view along the sun over a sphere around the
// near part of the camera's view, so the map's texels go where the eye sees detail.

#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"
#include "platform/render/render_view.h"

namespace Engine {

struct ShadowView {
  // World to the map's clip space (-1..1 on every axis, depth growing along the sun's travel).
  Matrix4x4 viewProjection = Matrix4x4::Identity;
  float radius = 0.0f;     // of the covered sphere, in world units
  float texelSize = 0.0f;  // in world units
};

// Covers the view from its near plane to distance (never past its far plane). The sphere's size
// depends only on the lens, and its centre is snapped to whole texels across the sun, so moving or
// turning the view slides the map by whole texels and shadow edges do not shimmer. casterReach is
// how far toward the sun, beyond the sphere, casters still count.
ShadowView FitShadowView(const RenderView& view, Vector3 sunDirection, float distance, int resolution,
                         float casterReach);

}  // namespace Engine
