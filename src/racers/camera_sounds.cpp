/*
 * Runs from one subscription made before the first frame: each reported entry passes a chain of
 * early returns, and one that survives takes a sound instance from the pool, moves it to this
 * component's own position and plays it.
 */
#include "racers/camera_sounds.h"

#include "kit/audio/sound_instance.h"
#include "kit/core/pool/pool_manager.h"
#include "kit/core/utils/utils.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace Mossbank::Galeway {

Engine::Random& CameraSounds::WhooshStream() {
  static Engine::Random stream;
  return stream;
}

void CameraSounds::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  if (Tellwick::Kit::Core::TriggerController* relay = trigger.Get())
    relay->onTriggerEnter.Add(this, &CameraSounds::OnEnterTrigger);
}

void CameraSounds::OnEnterTrigger(Tellwick::Kit::Core::TriggerController* /*source*/,
                                  Engine::Collider* collider) {
  if (collider == nullptr) return;
  const Engine::SceneObject* scenery = collider->GetSceneObject();
  if (!Tellwick::Kit::Core::Utils::LayerInMask(scenery->GetLayer(), whooshSoundLayerMask)) return;
  if (scenery->HasTag("Terrain")) return;
  Engine::Log::Info("Camera sound {0}", scenery->GetName());
  if (whooshSoundTemplates.empty()) return;
  // An empty list has already returned, so three templates give indices 0 to 2. The draw comes
  // before the null check: an unset slot uses up a draw and leaves that entry silent instead of
  // picking again.
  const int pick = WhooshStream().Range(0, static_cast<int>(whooshSoundTemplates.size()));
  const Engine::SceneObject* original = whooshSoundTemplates[static_cast<std::size_t>(pick)].Get();
  if (original == nullptr) return;
  auto* sound = Tellwick::Kit::Core::PoolManager::Instance()->Get<Tellwick::Kit::Core::Audio::SoundInstance>(
      original, false);
  if (sound == nullptr) return;
  sound->GetTransform()->SetPosition(GetTransform()->GetPosition());
  sound->Play();
}

}  // namespace Mossbank::Galeway
