// The racers' presentation in a real headless race: every racer's bones move with its clips, its
// dust plays while it runs, its footsteps and the camera's whooshes are played (the silent audio
// backend counts the plays), and long flights open gliders.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "headless_game.h"
#include "kit/audio/sound_instance.h"
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log_sinks.h"
#include "racers/entity.h"
#include "racers/move_effect_controller.h"

namespace {

using Mossbank::Galeway::Entity;
using Tellwick::Kit::Core::Audio::SoundInstance;

// Plays of the clips of the sound instances whose object's name starts with prefix.
std::uint64_t PlaysOf(const Engine::SilentAudioBackend& silent, Engine::Runtime& runtime,
                      const std::string& prefix) {
  std::vector<Engine::Component*> found;
  runtime.FindAllOfType(SoundInstance::StaticType(), found, true);
  // Keyed by clip because the backend counts plays per clip, not per instance: if two matching
  // instances share a clip played 30 times, the sum gets 30, not 60. The bool is only a filler.
  std::map<std::int64_t, bool> clips;
  for (Engine::Component* each : found) {
    auto* sound = static_cast<SoundInstance*>(each);
    if (sound->GetSceneObject()->GetName().rfind(prefix, 0) != 0 || !sound->audioSource) continue;
    if (const Engine::AudioClip* clip = sound->audioSource->clip.Get()) clips[clip->GetInstanceId()] = true;
  }
  std::uint64_t plays = 0;
  for (const auto& [clip, _] : clips) plays += silent.PlayCount(clip);
  return plays;
}

TEST(RacerPresentationInARace, RacersAnimateRaiseDustAndAreHeard) {
  Engine::CaptureLogSink log;
  Engine::Log::AddSink(&log);
  GalewaySupport::HeadlessGame game(7, "galeway_presentation_test");
  // The cast gives null for any other backend, whose plays could not be counted below.
  auto* silent = dynamic_cast<Engine::SilentAudioBackend*>(&Engine::AudioSystem::Get().Backend());
  ASSERT_NE(nullptr, silent) << "headless runs use the silent backend";
  ASSERT_TRUE(game.RaceFor(0.5f)) << "the race never started";

  // One racer's tally, kept from frame to frame. The map's keys are raw pointers read again after
  // the loop for the names, so the racers must outlive the race.
  struct Seen {
    Engine::Transform* leg = nullptr;
    Engine::Quaternion last;
    int moved = 0;
    int dusty = 0;
  };
  std::map<Entity*, Seen> racers;
  // At most 1200 frames are sampled, fewer if the race ends first.
  for (int i = 0; i < 60 * 20 && game.Racing(); ++i) {
    game.Frame();
    for (const auto& entry : game.Level()->entityLevelDatas) {
      Entity* racer = entry->entity.Get();
      // A ragdoll's frames count for neither tally. They also leave `last` untouched, so the first
      // frame after one is compared with the pose from before it.
      if (racer == nullptr || (racer->ragdollController && racer->ragdollController->IsRagdoll())) continue;
      Seen& seen = racers[racer];
      // The first sighting only stores a pose to compare with, so it adds nothing to either count.
      if (seen.leg == nullptr) {
        seen.leg = racer->GetTransform()->FindDeep("LeftLeg");
        ASSERT_NE(nullptr, seen.leg);
        seen.last = seen.leg->GetLocalRotation();
        continue;
      }
      // Compared with the previous sampled frame, not the first pose: a slow drift that stays
      // within 0.5 per frame never counts, however far it goes in total.
      if (Engine::Quaternion::Angle(seen.last, seen.leg->GetLocalRotation()) > 0.5f) ++seen.moved;
      seen.last = seen.leg->GetLocalRotation();
      const auto* effects = racer->GetSceneObject()->GetComponent<Mossbank::Galeway::MoveEffectController>();
      ASSERT_NE(nullptr, effects);
      if (effects->groundParticles1->IsPlaying()) ++seen.dusty;
    }
  }
  // A racer enters the map only on a frame when it is not a ragdoll, so this also proves that each
  // was sampled at least once.
  ASSERT_EQ(8u, racers.size());
  for (const auto& [racer, seen] : racers) {
    SCOPED_TRACE(racer->GetSceneObject()->GetName());
    EXPECT_GT(seen.moved, 60) << "the legs swing";
    EXPECT_GT(seen.dusty, 60) << "dust while running";
  }
  EXPECT_GT(PlaysOf(*silent, game.runtime, "Footstep"), 100u);
  EXPECT_GT(PlaysOf(*silent, game.runtime, "Whoosh"), 0u);
  bool gate = false;
  // Matches only at the start of the message; the whoosh count above would pass without any gate.
  for (const std::string& line : log.Messages(Engine::LogLevel::Info))
    gate = gate || line.rfind("Camera sound Whoosh Gate", 0) == 0;
  EXPECT_TRUE(gate) << "the camera flew through a gate";
  EXPECT_TRUE(log.Contains("Glider Open")) << "some flight lasted long enough to glide";
  Engine::Log::RemoveSink(&log);
}

}  // namespace
