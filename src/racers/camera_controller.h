#pragma once
// The level's camera rig: each frame it makes one of three virtual cameras live by the racer's
// state (idle while standing or crashed, running on the ground, air while airborne), and fades the
// wind with the racer's speed while the race runs.

#include <vector>

#include "kit/audio/sound_instance.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "racers/entity.h"

namespace Mossbank::Galeway {

class CameraController final : public Engine::Behaviour {
  ENGINE_OBJECT(CameraController, "Mossbank.Galeway.CameraController", Engine::Behaviour)
 public:
  // Below this share of top speed a racer on the ground gets the idle camera.
  static constexpr float kRunningSpeedPercentage = 0.1f;

  static void DeclareFields(Engine::Fields<CameraController>& f) {
    f.Add("currentCam", &CameraController::currentCam)
        .Add("idleCam", &CameraController::idleCam)
        .Add("runningCam", &CameraController::runningCam)
        .Add("airCam", &CameraController::airCam)
        .Add("windSound", &CameraController::windSound)
        .Add("maxWindSound", &CameraController::maxWindSound)
        .Add("entity", &CameraController::entity)
        .Add("cams", &CameraController::cams);
  }

  Engine::Ref<Engine::VirtualCamera> currentCam;
  Engine::Ref<Engine::VirtualCamera> idleCam;
  Engine::Ref<Engine::VirtualCamera> runningCam;
  Engine::Ref<Engine::VirtualCamera> airCam;
  Engine::Ref<Tellwick::Kit::Core::Audio::SoundInstance> windSound;
  float maxWindSound = 1.0f;
  Engine::Ref<Entity> entity;
  std::vector<Engine::Ref<Engine::VirtualCamera>> cams;

  // Enabled exactly when there is a racer; the three cameras follow and look at its anchor.
  void SetEntity(Entity* value);
  // Makes cam the only active camera of the rig; nothing happens when it is the current one.
  void SetCam(Engine::VirtualCamera* cam);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnBeforeFirstFrame() override;
  void OnFrame() override;

 private:
  void UpdateWind(float speedPercentage);
  Engine::AudioSource* WindSource() const;
};

}  // namespace Mossbank::Galeway
