/*
 * Drives the camera rig and wind from the racer's state. SetEntity aims the cameras and ties the
 * rig's enabled state to having a racer; each frame then picks a camera from ragdoll, grounding
 * and speed, passes it to SetCam and fades the wind. The wind sound is initialized on first use
 * through WindSource.
 */
#include "racers/camera_controller.h"

#include "kit/core/ragdoll/ragdoll_controller.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/scalar_math.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "racers/character_motor_controller.h"
#include "racers/race_standings.h"

namespace Mossbank::Galeway {

void CameraController::SetEntity(Entity* value) {
  entity = value;
  SetEnabled(value != nullptr);
  if (value == nullptr) return;
  Engine::Transform* target = value->followTarget.Get();
  for (Engine::VirtualCamera* cam : {idleCam.Get(), runningCam.Get(), airCam.Get()}) {
    if (cam == nullptr) continue;
    cam->follow = target;
    cam->lookAt = target;
  }
}

// Switches only the cameras listed in cams. A null cam turns them all off.
void CameraController::SetCam(Engine::VirtualCamera* cam) {
  if (currentCam.Get() == cam) return;
  for (const Engine::Ref<Engine::VirtualCamera>& c : cams)
    if (Engine::VirtualCamera* each = c.Get()) each->GetSceneObject()->SetActive(each == cam);
  currentCam = cam;
}

void CameraController::OnEnabled() {
  Behaviour::OnEnabled();
  SetCam(idleCam.Get());
}

void CameraController::OnDisabled() {
  Behaviour::OnDisabled();
  SetCam(idleCam.Get());
}

void CameraController::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  SetEntity(entity.Get());
  // Silenced before Play, so the wind fades in from nothing instead of starting at its authored
  // volume.
  if (Engine::AudioSource* source = WindSource()) source->volume = 0.0f;
  if (Tellwick::Kit::Core::Audio::SoundInstance* wind = windSound.Get()) wind->Play();
  std::vector<Engine::VirtualCamera*> found;
  GetSceneObject()->GetComponentsInChildren(found, true);
  cams.assign(found.begin(), found.end());
}

void CameraController::OnFrame() {
  Behaviour::OnFrame();
  Entity* racer = entity.Get();
  if (racer == nullptr) {
    // The racer was destroyed under the rig.
    SetEntity(nullptr);
    return;
  }
  const Kit::Core::RagdollController* ragdoll = racer->ragdollController.Get();
  // A crash returns before UpdateWind, so the wind holds its last volume while the racer is a
  // ragdoll.
  if (ragdoll != nullptr && ragdoll->IsRagdoll()) {
    SetCam(idleCam.Get());
    return;
  }
  const CharacterMotorController* controller = racer->cc.Get();
  const Engine::KinematicCharacterMotor* motor = controller != nullptr ? controller->Motor.Get() : nullptr;
  const float speedPercentage = controller != nullptr ? controller->currentSpeedPercentage : 0.0f;
  // The air camera is the default, which also covers a racer without a controller or motor.
  Engine::VirtualCamera* choice = airCam.Get();
  if (motor != nullptr && motor->GroundingStatus().isStableOnGround) {
    // Turned off directly because SetCam returns early, touching no camera, when the ground choice
    // is already the current one.
    if (Engine::VirtualCamera* air = airCam.Get()) air->GetSceneObject()->SetActive(false);
    // A share of 0.05 gives the idle camera; exactly 0.1 already gives the running one.
    choice = speedPercentage < kRunningSpeedPercentage ? idleCam.Get() : runningCam.Get();
  }
  SetCam(choice);
  UpdateWind(speedPercentage);
}

void CameraController::UpdateWind(float speedPercentage) {
  Engine::AudioSource* wind = WindSource();
  if (wind == nullptr) return;
  const RaceStandings* standings = RaceStandings::Current();
  const bool playing = standings != nullptr && standings->isPlaying;
  // With maxWindSound 0.8 and half of top speed the target is 0.4; outside a running race it is 0,
  // so the wind fades out.
  const float target = playing ? maxWindSound * Engine::Math::Clamp01(speedPercentage) : 0.0f;
  // Closes a share of the gap equal to the frame time: a 0.02 s frame takes the volume from 0 to
  // 0.008 for a target of 0.4. The clamp keeps a frame longer than a second from passing the
  // target.
  wind->volume = Engine::Math::Lerp(wind->volume, target, Engine::Math::Clamp01(Engine::Time::DeltaTime()));
}

Engine::AudioSource* CameraController::WindSource() const {
  Tellwick::Kit::Core::Audio::SoundInstance* wind = windSound.Get();
  if (wind == nullptr) return nullptr;
  // Must come before audioSource is read. OnBeforeFirstFrame gets here ahead of Play, so the sound
  // may not have been set up yet.
  if (!wind->isInitialized()) wind->Initialize(false);
  return wind->audioSource.Get();
}

}  // namespace Mossbank::Galeway
