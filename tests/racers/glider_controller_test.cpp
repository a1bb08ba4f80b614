/*
 * Puts a glider controller on a standing racer and checks that it follows the entity's GliderOpen
 * flag with its clip, animation state, events and sound. SetUp builds the glider, its two-state
 * player and counters hooked to the open and close events. The tests set the flag, run one frame
 * with Step and read the results. The counters run on from SetUp, so every expected count depends
 * on the frames before it.
 */
#include "racers/glider_controller.h"

#include <gtest/gtest.h>

#include "presentation_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

class GliderControllerTest : public PresentationFixture {
 protected:
  void SetUp() override {
    FlatGround();
    racer = StandingRacer();
    auto* glider = Engine::SceneObject::Create("Glider", racer.object->GetTransform());
    Engine::SceneObject::Create("Wing", glider->GetTransform());
    // Both clips have the same bone, length and looping, so only the pointer and the state name
    // tell them apart.
    open = MakeClip("Wing", 0.3f, false);
    closed = MakeClip("Wing", 0.3f, false);
    player = AddPlayer(glider, {{"Closed", closed}, {"Open", open}});
    // No frame runs between adding the controller and filling its fields, so the first Step in a
    // test already finds all of them set.
    controller = glider->AddComponent<GliderController>();
    controller->entity = racer.entity;
    controller->animationPlayer = player;
    controller->_animationOpen = open;
    controller->_animationClosed = closed;
    controller->_openSound = Sound("glider sound", glider->GetTransform());
    controller->onOpen.Add([this] { ++opens; });
    controller->onClose.Add([this] { ++closes; });
  }

  RagdollRacer racer;
  Engine::AnimationClip* open = nullptr;
  Engine::AnimationClip* closed = nullptr;
  Engine::AnimationPlayer* player = nullptr;
  GliderController* controller = nullptr;
  int opens = 0;
  int closes = 0;
};

TEST_F(GliderControllerTest, ClosedAtStartThenFollowsTheFlagOneSwitchAFrame) {
  Step();
  EXPECT_EQ(1, closes);
  EXPECT_EQ(closed, controller->StateClip());
  EXPECT_EQ("Closed", player->CurrentState());
  EXPECT_TRUE(log.Contains("Glider Close"));
  EXPECT_FALSE(controller->_openSound->IsPlaying());

  struct Frame {
    bool gliderOpen;
    // Running totals, not changes per row: {false, 1, 2} adds one close to the one counted on the
    // first frame.
    int opens;
    int closes;
    const char* state;
  };
  const Frame frames[] = {
      {false, 0, 1, "Closed"},                        // the flag as it was: nothing switches
      {true, 1, 1, "Open"},    {true, 1, 1, "Open"},  // open stays open
      {false, 1, 2, "Closed"}, {true, 2, 2, "Open"},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(testing::Message() << "open " << f.gliderOpen << " -> " << f.state);
    racer.entity->GliderOpen = f.gliderOpen;
    Step();
    EXPECT_EQ(f.opens, opens);
    EXPECT_EQ(f.closes, closes);
    EXPECT_EQ(f.state, player->CurrentState());
  }
  EXPECT_TRUE(log.Contains("Glider Open"));
  EXPECT_TRUE(controller->_openSound->IsPlaying()) << "opening plays its sound";
}

TEST_F(GliderControllerTest, WithoutAStateForItsClipTheGliderStaysPut) {
  // A closed clip the player has no state for: nothing plays, so the flag finds no clip to switch from.
  controller->_animationClosed = MakeClip("Wing", 0.3f, false);
  Step();
  EXPECT_EQ(nullptr, controller->StateClip());
  // The open clip does have a state in the player, so it is the missing current clip alone that
  // holds the switch back.
  racer.entity->GliderOpen = true;
  Step();
  EXPECT_EQ(0, opens);
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
