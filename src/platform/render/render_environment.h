#pragma once
// The light and sky of a scene: a sky gradient from the horizon up, hemisphere ambient (sky colour
// from above, ground colour from below) and one directional sun.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace Engine {

struct EnvironmentSettings {
  Color skyTopColor{0.353f, 0.722f, 0.941f, 1.0f};
  Color skyHorizonColor{0.867f, 0.953f, 1.0f, 1.0f};
  Color groundColor{0.45f, 0.42f, 0.38f, 1.0f};
  Color sunColor{1.0f, 0.95f, 0.85f, 1.0f};
  // Euler angles of the direction the light travels; the default shines from above and behind the
  // left shoulder of a view along +z, so what the view faces is lit.
  Vector3 sunRotation{50.0f, 30.0f, 0.0f};
  float sunIntensity = 0.85f;
  float ambientIntensity = 0.55f;
  // What the fog feature fades to in this scene, so the far slope melts into this sky; with alpha 0
  // the feature's own colour.
  Color fogColor{0.0f, 0.0f, 0.0f, 0.0f};

  static void DeclareFields(Fields<EnvironmentSettings>& f) {
    f.Add("skyTopColor", &EnvironmentSettings::skyTopColor);
    f.Add("skyHorizonColor", &EnvironmentSettings::skyHorizonColor);
    f.Add("groundColor", &EnvironmentSettings::groundColor);
    f.Add("sunColor", &EnvironmentSettings::sunColor);
    f.Add("sunRotation", &EnvironmentSettings::sunRotation);
    f.Add("sunIntensity", &EnvironmentSettings::sunIntensity);
    f.Add("ambientIntensity", &EnvironmentSettings::ambientIntensity);
    f.Add("fogColor", &EnvironmentSettings::fogColor);
  }
};

class RenderEnvironment : public Behaviour {
  ENGINE_OBJECT(RenderEnvironment, "Engine.RenderEnvironment", Behaviour)
 public:
  EnvironmentSettings settings;

  static void DeclareFields(Fields<RenderEnvironment>& f) { f.Add("settings", &RenderEnvironment::settings); }
};

}  // namespace Engine
