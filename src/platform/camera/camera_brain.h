#pragma once
// On the main camera: shows the live virtual camera on its own object each frame, blending to a newly
// live one (ease in-out over the authored seconds, a matching pair's override first) and adding the
// running impulses. A Camera on the same object takes the shown field of view.

#include <vector>

#include "platform/camera/camera_math.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Engine {

struct CameraBlendOverride {
  // An empty end matches any camera.
  Ref<VirtualCamera> from;
  Ref<VirtualCamera> to;
  float seconds = 0.0f;

  static void DeclareFields(Fields<CameraBlendOverride>& f) {
    f.Add("from", &CameraBlendOverride::from)
        .Add("to", &CameraBlendOverride::to)
        .Add("seconds", &CameraBlendOverride::seconds);
  }
};

class CameraBrain : public Behaviour {
  ENGINE_OBJECT(CameraBrain, "Engine.CameraBrain", Behaviour)
 public:
  static void DeclareFields(Fields<CameraBrain>& f) {
    f.Add("defaultBlend", &CameraBrain::defaultBlend).Add("blendOverrides", &CameraBrain::blendOverrides);
  }

  float defaultBlend = 1.0f;  // seconds; 0 cuts
  std::vector<CameraBlendOverride> blendOverrides;

  void OnEnabled() override;
  void OnDisabled() override;

  // Seconds of the blend from one camera to another: the first matching override, else the default.
  float BlendSeconds(const VirtualCamera* from, const VirtualCamera* to) const;

  // Moves this object to the pose of the live camera (or the blend toward it) plus the impulses.
  void Show(float deltaTime);

  VirtualCamera* LiveCamera() const { return _live.Get(); }
  bool IsBlending() const { return _blendSeconds > 0.0f; }
  // Progress of the running blend, 0..1 before easing; 1 when none runs.
  float BlendProgress() const { return IsBlending() ? _blendElapsed / _blendSeconds : 1.0f; }
  // The pose shown last, without the impulses.
  const CameraPose& ShownPose() const { return _shown; }

 private:
  Ref<VirtualCamera> _live;
  // The outgoing camera keeps moving during the blend; after a blend is cut short the blend starts
  // from the pose shown then.
  Ref<VirtualCamera> _blendFromCamera;
  CameraPose _blendFrom;
  float _blendElapsed = 0.0f;
  float _blendSeconds = 0.0f;
  CameraPose _shown;
  bool _hasShown = false;
};

}  // namespace Engine
