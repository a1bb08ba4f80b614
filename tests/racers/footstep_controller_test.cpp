/*
 * Checks that a footstep plays a sound chosen by the layer of the ground underfoot, and plays
 * nothing in the air. The fixture writes three small sound templates into a temporary folder,
 * opens an asset store on it and gives the controller one address per ground type. A step makes a
 * clone from the pool of its address active, so the tests tell what played from the active clones.
 * Racers on the ground get a few physics steps before a footstep is triggered, so that their
 * motors have found it.
 */
#include "racers/footstep_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/core/pool/pool_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/math/random.h"
#include "presentation_fixture.h"
#include "racers/entity_animation_events.h"
#include "support/temp_dir.h"

namespace Mossbank::Galeway::Testing {
namespace {

constexpr int kGrassLayer = 13;
constexpr int kStoneLayer = 14;
constexpr int kSandLayer = 15;
constexpr int kStoneAndSandLayer = 16;  // in both masks
constexpr int kUnlistedLayer = 17;

class FootstepControllerTest : public PresentationFixture {
 protected:
  // Members are set up in the order they are declared: the temporary folder comes before MakeRoot
  // fills it, and the files are written before the store opens on them.
  FootstepControllerTest() : root(MakeRoot(tmp.Root())), store(root.string()) {}

  static std::filesystem::path MakeRoot(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "steps");
    for (const char* name : {"Grass", "Stone", "Sand"}) {
      std::ofstream(dir / "steps" / (std::string(name) + ".json"))
          << R"({ "objects": [ { "name": ")" << name << R"( Step", "active": false, "components": [
               { "type": "Engine.AudioSource" }, { "type": "Tellwick.Kit.Core.Audio.SoundInstance" } ] } ] })";
    }
    return dir;
  }

  FootstepController* Footsteps(const RagdollRacer& racer) {
    auto* steps = racer.object->AddComponent<FootstepController>();
    steps->entity = racer.entity;
    steps->grassLayer = Engine::LayerMask::Of(kGrassLayer);
    steps->stoneLayer = {Engine::LayerMask::Of(kStoneLayer).value |
                         Engine::LayerMask::Of(kStoneAndSandLayer).value};
    steps->sandLayer = {Engine::LayerMask::Of(kSandLayer).value |
                        Engine::LayerMask::Of(kStoneAndSandLayer).value};
    steps->grassSoundAddresses = {"steps/Grass.json"};
    steps->stoneSoundAddresses = {"steps/Stone.json"};
    steps->sandSoundAddresses = {"steps/Sand.json"};
    return steps;
  }

  // The names of the step sounds handed out and playing (their objects active).
  std::string Played() {
    std::string out;
    for (const char* address : {"steps/Grass.json", "steps/Stone.json", "steps/Sand.json"}) {
      Tellwick::Kit::Core::Pool* pool = Tellwick::Kit::Core::PoolManager::Instance()->GetPool(address);
      for (const auto& element : pool->poolElements)
        if (element && element->GetSceneObject()->IsActiveSelf())
          out += element->GetSceneObject()->GetName() + ";";
    }
    return out;
  }

  GalewayTesting::TempDir tmp{"footsteps"};
  std::filesystem::path root;
  Engine::AssetStore store;
};

TEST_F(FootstepControllerTest, TheGroundsLayerPicksTheSoundStoneOverSandOverGrass) {
  struct Case {
    const char* ground;
    int layer;
    const char* expected;
  };
  // The layer in both masks gives Stone, so stone wins over sand, and a layer in no mask falls
  // back to Grass. Each list holds one address, so a random pick cannot change the result.
  const Case cases[] = {
      {"meadow", kGrassLayer, "Grass Step(Clone) 0;"},
      {"paving", kStoneLayer, "Stone Step(Clone) 0;"},
      {"dune", kSandLayer, "Sand Step(Clone) 0;"},
      {"sandstone", kStoneAndSandLayer, "Stone Step(Clone) 0;"},
      {"unlisted", kUnlistedLayer, "Grass Step(Clone) 0;"},
  };
  // Each racer stands on its own patch of ground.
  std::vector<FootstepController*> steps;
  float x = 0.0f;
  for (const Case& c : cases) {
    // The top face lies at y = 0, just under the racer's start at 0.02. Patches are 20 wide and 30
    // apart, so the first spans -10 to 10 and the next 20 to 40.
    Box(c.ground, {x, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, c.layer);
    steps.push_back(Footsteps(MakeRagdollRacer({x, 0.02f, 0.0f})));
    x += 30.0f;
  }
  Step(3);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.ground);
    const Engine::Random::State game = Engine::Random::Global().GetState();
    steps[i]->PlaySound();
    EXPECT_EQ(c.expected, Played());
    EXPECT_EQ(game, Engine::Random::Global().GetState()) << "the race's random draws are untouched";
    // Makes this case's clone inactive again, or Played would list it for the next case too.
    for (const char* address : {"steps/Grass.json", "steps/Stone.json", "steps/Sand.json"})
      Tellwick::Kit::Core::PoolManager::Instance()->GetPool(address)->SetAllActive(false);
  }
}

TEST_F(FootstepControllerTest, AStepInTheAirIsSilent) {
  FlatGround();
  RagdollRacer racer = AirborneRacer();
  FootstepController* steps = Footsteps(racer);
  // Picks draw from this stream, so an unchanged state shows that the step stopped before choosing
  // a sound.
  const Engine::Random::State own = FootstepController::FootstepStream().GetState();
  steps->PlaySound();
  EXPECT_EQ("", Played());
  EXPECT_EQ(own, FootstepController::FootstepStream().GetState()) << "nothing was picked";
}

TEST_F(FootstepControllerTest, TheRunClipsFootstepEventsReachItThroughTheRelay) {
  FlatGround();
  RagdollRacer racer = MakeRagdollRacer({0.0f, 0.02f, 0.0f});
  auto* events = racer.object->AddComponent<EntityAnimationEvents>();
  // Set on the entity because Footsteps hands the controller only the entity, so the relay has to
  // be found through it.
  racer.entity->animationEvents = events;
  Footsteps(racer);
  Step(3);
  ASSERT_TRUE(racer.motor->GroundingStatus().isStableOnGround);
  events->OnFootstep();
  EXPECT_EQ("Grass Step(Clone) 0;", Played());
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
