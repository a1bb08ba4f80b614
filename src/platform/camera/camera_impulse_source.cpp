/*
 * Keeps the running impulses at the front of a fixed array, oldest first, with _count marking
 * where they end. GenerateImpulse appends at age 0, Advance ages and drops them, and Offset sums
 * them without changing anything.
 */
#include "platform/camera/camera_impulse_source.h"

#include <cmath>

#include "platform/camera/camera_system.h"

namespace Engine {

void CameraImpulseSource::OnEnabled() {
  Behaviour::OnEnabled();
  CameraSystem::Get().Add(*this);
}

void CameraImpulseSource::OnDisabled() {
  Behaviour::OnDisabled();
  _count = 0;
  if (CameraSystem* system = CameraSystem::Find()) system->Remove(*this);
}

void CameraImpulseSource::GenerateImpulse(float scale) {
  if (_count == kMaxImpulses) {
    // Shifting keeps the oldest at index 0, which is the one to drop when the array is full.
    for (int i = 1; i < _count; ++i) _impulses[i - 1] = _impulses[i];
    --_count;
  }
  _impulses[_count++] = Impulse{0.0f, scale};
}

Vector3 CameraImpulseSource::Offset() const {
  float sum = 0.0f;
  for (int i = 0; i < _count; ++i) {
    const Impulse& impulse = _impulses[i];
    sum += impulse.scale * shape.Evaluate(impulse.age) * std::exp(-decay * impulse.age);
  }
  return direction * (strength * sum);
}

void CameraImpulseSource::Advance(float deltaTime) {
  const float end = shape.LastKeyTime();
  int kept = 0;
  for (int i = 0; i < _count; ++i) {
    Impulse impulse = _impulses[i];
    impulse.age += deltaTime;
    // Survivors move down in place; kept never passes i, so no unread impulse is overwritten.
    if (impulse.age <= end) _impulses[kept++] = impulse;
  }
  _count = kept;
}

}  // namespace Engine
