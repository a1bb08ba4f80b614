#pragma once
// A shake the camera brains add to the pose they show: each impulse plays the shape (a signal over
// seconds) along a direction in the camera's own axes, scaled by strength and fading by decay.

#include <array>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/keyframed_curve.h"
#include "platform/math/vector3.h"

namespace Engine {

class CameraImpulseSource : public Behaviour {
  ENGINE_OBJECT(CameraImpulseSource, "Engine.CameraImpulseSource", Behaviour)
 public:
  static constexpr int kMaxImpulses = 8;

  static void DeclareFields(Fields<CameraImpulseSource>& f) {
    f.Add("shape", &CameraImpulseSource::shape)
        .Add("direction", &CameraImpulseSource::direction)
        .Add("strength", &CameraImpulseSource::strength)
        .Add("decay", &CameraImpulseSource::decay);
  }

  // A quick wobble that settles within half a second.
  KeyframedCurve shape{{0.0f, 0.0f},  {0.05f, 1.0f},   {0.15f, -0.8f},
                       {0.25f, 0.5f}, {0.35f, -0.25f}, {0.5f, 0.0f}};
  Vector3 direction{0.0f, 1.0f, 0.0f};
  float strength = 0.3f;  // metres at a shape value of 1
  float decay = 3.0f;     // per second: the signal is scaled by e^(-decay * age)

  void OnEnabled() override;
  void OnDisabled() override;

  // Starts one impulse; with all slots running, the oldest gives way.
  void GenerateImpulse(float scale = 1.0f);
  int RunningImpulses() const { return _count; }
  // The sum of the running impulses at their current age.
  Vector3 Offset() const;
  // Ages the impulses; one past the shape's last key is over.
  void Advance(float deltaTime);

 private:
  struct Impulse {
    float age = 0.0f;
    float scale = 1.0f;
  };
  std::array<Impulse, kMaxImpulses> _impulses{};
  int _count = 0;
};

}  // namespace Engine
