/*
 * Checks that a camera volume reports and sounds the scenery it enters, judged by the entered
 * collider's layer and tag. SetUp places a CameraSounds component at (4, 5, 6) with one masked
 * layer and one template. The tests then hand it colliders built by Scenery, either straight
 * through OnEnterTrigger or through a trigger relay, and read the outcome from the log and from
 * the sound instances that are playing.
 */
#include "racers/camera_sounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/audio/sound_instance.h"
#include "kit/core/behaviours/trigger_controller.h"
#include "platform/math/random.h"
#include "platform/physics_scene/collider.h"
#include "ragdoll_racer_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

using Tellwick::Kit::Core::Audio::SoundInstance;

constexpr int kSceneryLayer = 12;
constexpr int kOtherLayer = 13;

class CameraSoundsTest : public RagdollRacerFixture {
 protected:
  void SetUp() override {
    auto* camera = Engine::SceneObject::Create("Camera Volume");
    camera->GetTransform()->SetPosition({4.0f, 5.0f, 6.0f});
    sounds = camera->AddComponent<CameraSounds>();
    sounds->whooshSoundLayerMask = Engine::LayerMask::Of(kSceneryLayer);
    whoosh = SmashTemplate();
    sounds->whooshSoundTemplates = {whoosh};
  }

  Engine::BoxCollider* Scenery(const char* name, int layer, const char* tag) {
    auto* object = Engine::SceneObject::Create(name);
    object->SetLayer(layer);
    object->SetTag(tag);
    return object->AddComponent<Engine::BoxCollider>();
  }

  CameraSounds* sounds = nullptr;
  Engine::SceneObject* whoosh = nullptr;
};

TEST_F(CameraSoundsTest, OnlyMarkedSceneryThatIsNotGroundWhooshes) {
  struct Case {
    const char* name;
    int layer;
    const char* tag;
    bool whooshes;
  };
  // The table crosses layer with tag: a whoosh needs the masked layer and a tag other than
  // Terrain. The names must differ because the log still holds the messages of earlier cases.
  const Case cases[] = {
      {"Pine", kSceneryLayer, "Untagged", true},
      {"Hill", kSceneryLayer, "Terrain", false},
      {"Cloud", kOtherLayer, "Untagged", false},
      {"Far Hill", kOtherLayer, "Terrain", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The global generator's state is compared before and after the call, so choosing a sound must
    // not shift the random numbers the rest of the game draws.
    const Engine::Random::State game = Engine::Random::Global().GetState();
    sounds->OnEnterTrigger(nullptr, Scenery(c.name, c.layer, c.tag));
    EXPECT_EQ(c.whooshes, log.Contains(std::string("Camera sound ") + c.name));
    EXPECT_EQ(game, Engine::Random::Global().GetState());
  }
  // One whoosh, played at the camera from the pool.
  std::vector<Engine::Component*> found;
  runtime.FindAllOfType(SoundInstance::StaticType(), found, true);
  std::vector<SoundInstance*> playing;
  for (Engine::Component* each : found) {
    auto* sound = static_cast<SoundInstance*>(each);
    // The template is left out, so what gets counted is an instance made or reused for playing.
    if (sound->GetSceneObject() != whoosh && sound->IsPlaying()) playing.push_back(sound);
  }
  ASSERT_EQ(1u, playing.size());
  EXPECT_EQ(Engine::Vector3(4.0f, 5.0f, 6.0f), playing[0]->GetTransform()->GetPosition());
}

TEST_F(CameraSoundsTest, TheCameraVolumesTriggerRelayReportsWhatItEnters) {
  auto* relay = sounds->GetSceneObject()->AddComponent<Tellwick::Kit::Core::TriggerController>();
  sounds->trigger = relay;
  Step();  // subscribes before the first frame
  Engine::BoxCollider* palm = Scenery("Palm", kSceneryLayer, "Untagged");
  relay->OnTriggerContactBegin(*palm);
  EXPECT_EQ(1u, log.Count("Camera sound Palm"));
  relay->OnTriggerContactEnd(*palm);
  EXPECT_EQ(1u, log.Count("Camera sound Palm")) << "leaving makes no sound";
}

TEST_F(CameraSoundsTest, WithoutTemplatesTheSceneryIsStillReported) {
  // The report must not depend on having a sound to pick, so an empty list is a valid setup.
  sounds->whooshSoundTemplates.clear();
  sounds->OnEnterTrigger(nullptr, Scenery("Rock", kSceneryLayer, "Untagged"));
  EXPECT_TRUE(log.Contains("Camera sound Rock"));
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
