/*
 * Checks how ParticleSystem emits, moves, ages, colours and stops particles by driving a real
 * Runtime. A test typically gets a motionless system from Still, sets its public fields, calls
 * Play, advances some frames and reads back the count, the particles or the playback state. Each
 * frame lasts 0.25 s, a value float holds exactly, so expected counts and times can be worked out
 * by hand. Tests that loop over cases create a new system per case and do not remove the earlier
 * ones, so they read only their own.
 */
#include "platform/particles/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"

namespace Engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // The switch is static and outlives the fixture, so a test that turned simulation off would
  // otherwise affect the tests after it.
  void TearDown() override { ParticleSystem::SetParticleSimulation(true); }

  // A system whose particles stand still and outlive the test, so only emission changes the count.
  ParticleSystem* Still(const char* name = "effect", Transform* parent = nullptr) {
    auto* system = SceneObject::Create(name, parent)->AddComponent<ParticleSystem>();
    // With zero speed a particle stays where it was placed, and with a zero rate Play alone emits
    // nothing over time. A test therefore has to set the emission or motion it wants to see.
    system->startSpeed = 0.0f;
    system->startLifetime = 100.0f;
    system->rateOverTime = 0.0f;
    return system;
  }
  void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(dt);
  }

  // The test framework builds a new fixture for each test, so each one starts with its own
  // Runtime.
  Runtime runtime;
};

TEST_F(ParticleSystemTest, EmissionOverTimeCarriesFractionsAndStopsAtTheCycleOrTheCapacity) {
  struct Case {
    const char* name;
    float rate;
    float duration;
    bool looping;
    int maxParticles;
    int frames;
    int expected;
  };
  // Without a limit the count is rate * 0.25 * frames, rounded down: 8 * 0.25 * 4 = 8. The
  // non-looping case runs 12 frames but emits only during the 4 that make up its 1 s cycle. The
  // capacity case would emit 10 per frame and stays at 6.
  const Case cases[] = {
      {"whole per frame", 8.0f, 5.0f, true, 1000, 4, 8},
      {"fractions carry over", 3.0f, 5.0f, true, 1000, 3, 2},  // 0.75, 1.5, 2.25
      {"across a loop's wrap", 4.0f, 0.5f, true, 1000, 8, 8},
      {"non-looping ends with its cycle", 4.0f, 1.0f, false, 1000, 12, 4},
      {"capacity holds", 40.0f, 5.0f, true, 6, 4, 6},
      {"no rate", 0.0f, 5.0f, true, 1000, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* system = Still();
    system->rateOverTime = c.rate;
    system->duration = c.duration;
    system->looping = c.looping;
    system->maxParticles = c.maxParticles;
    system->Play();
    Frames(c.frames, 0.25f);
    EXPECT_EQ(c.expected, system->ParticleCount());
  }
}

TEST_F(ParticleSystemTest, EmissionOverDistanceFollowsThePathTravelled) {
  struct Case {
    const char* name;
    float rate;  // per metre
    Vector3 step;
    int frames;
    ParticleSpace space;
    int expected;
  };
  // The count is rate * metres travelled, rounded down: 4 steps of 0.75 m at 2 per metre give 6.
  // Three steps of 0.25 m reach only 0.75 and emit nothing; the fourth completes one particle. The
  // 500 m jump would be worth 2500 particles and must give none.
  const Case cases[] = {
      {"world trail", 2.0f, {0.75f, 0, 0}, 4, ParticleSpace::World, 6},
      {"local trail", 2.0f, {0, 0, 0.75f}, 4, ParticleSpace::Local, 6},
      {"short steps carry", 1.0f, {0.25f, 0, 0}, 3, ParticleSpace::World, 0},
      {"short steps add up", 1.0f, {0.25f, 0, 0}, 4, ParticleSpace::World, 1},
      {"standing still", 5.0f, {0, 0, 0}, 4, ParticleSpace::World, 0},
      {"a teleport lays no trail", 5.0f, {0, 0, 500.0f}, 1, ParticleSpace::World, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* system = Still();
    system->rateOverDistance = c.rate;
    system->simulationSpace = c.space;
    system->shapeRadius = 0.0f;
    Transform* transform = system->GetTransform();
    system->Play();
    // Runs one frame before the object moves, so that only the steps made in the loop count as
    // distance.
    runtime.RunFrame(0.25f);
    const Vector3 start = transform->GetPosition();
    for (int i = 0; i < c.frames; ++i) {
      transform->SetPosition(transform->GetPosition() + c.step);
      runtime.RunFrame(0.25f);
    }
    ASSERT_EQ(c.expected, system->ParticleCount());
    // Every particle was laid down on the segment travelled, none ahead of the object.
    const Vector3 end = transform->GetPosition();
    for (const Particle& p : system->Particles()) {
      // The two distances add up to the whole only for a point on the segment. On a 3 m path, a
      // particle 1 m past the end would give 4 + 1 = 5. shapeRadius 0 matters here, as a wider
      // shape would place particles beside the path.
      const Vector3 at = system->WorldPositionOf(p);
      EXPECT_NEAR(Vector3::Distance(start, at) + Vector3::Distance(at, end), Vector3::Distance(start, end),
                  1e-3f);
    }
  }
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheirLifetimeAndTheSystemStopsAfterTheLast) {
  ParticleSystem* system = Still();
  system->startLifetime = 1.0f;
  system->rateOverTime = 4.0f;
  system->duration = 0.5f;
  system->looping = false;
  system->Play();
  struct Step {
    int frames;
    int count;
    bool playing;
  };
  // Emitted at 0.25 and 0.5, each lives four frames of 0.25 s.
  const Step steps[] = {{1, 1, true}, {1, 2, true}, {3, 1, true}, {1, 0, false}};
  int frame = 0;
  for (const Step& s : steps) {
    Frames(s.frames, 0.25f);
    frame += s.frames;
    SCOPED_TRACE(frame);
    EXPECT_EQ(s.count, system->ParticleCount());
    EXPECT_EQ(s.playing, system->IsPlaying());
  }
  EXPECT_FALSE(system->IsEmitting());
}

TEST_F(ParticleSystemTest, PlaybackTimeWrapsWhenLoopingAndHoldsOtherwise) {
  struct Case {
    bool looping;
    bool simulated;
    int frames;
    float time;
    bool emitting;
    bool playing;
  };
  // Looping time is the elapsed time modulo the 1 s cycle: 6 frames are 1.5 s and give 0.5.
  // Without looping it holds at 1. With simulation off there are no particles to wait for, so
  // playing ends by time alone: still on at 1.5 s, off at 2.25 s, past cycle plus lifetime.
  const Case cases[] = {
      {true, true, 3, 0.75f, true, true},    {true, true, 6, 0.5f, true, true},
      {true, false, 9, 0.25f, true, true},   {false, true, 6, 1.0f, false, true},
      {false, false, 6, 1.0f, false, true},  // lingers as long as its last particle would live
      {false, false, 9, 1.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "looping " << c.looping << " simulated " << c.simulated << " frames "
                                    << c.frames);
    ParticleSystem::SetParticleSimulation(c.simulated);
    ParticleSystem* system = Still();
    system->duration = 1.0f;
    system->looping = c.looping;
    system->startLifetime = 1.0f;
    system->rateOverTime = 4.0f;
    system->Play();
    Frames(c.frames, 0.25f);
    EXPECT_FLOAT_EQ(c.time, system->PlaybackTime());
    EXPECT_EQ(c.emitting, system->IsEmitting());
    EXPECT_EQ(c.playing, system->IsPlaying());
    if (!c.simulated) {
      EXPECT_EQ(0, system->ParticleCount());
    }
    // Play rewinds to 0 both for systems still playing and for the one that has already ended.
    system->Play();
    EXPECT_EQ(0.0f, system->PlaybackTime());
  }
}

TEST_F(ParticleSystemTest, PlayAndStopReachEverySystemBelowUnlessAskedNotTo) {
  ParticleSystem* root = Still("root");
  // An object without a particle system sits between root and grandchild, so the calls have to
  // search the whole subtree and not stop at the first object that lacks one.
  SceneObject* plain = SceneObject::Create("plain", root->GetTransform());
  ParticleSystem* child = Still("child", root->GetTransform());
  ParticleSystem* grandchild = Still("grandchild", plain->GetTransform());
  ParticleSystem* outsider = Still("outsider");

  child->Play(false);
  EXPECT_TRUE(child->IsPlaying());
  EXPECT_FALSE(root->IsPlaying());
  root->Play();
  for (ParticleSystem* s : {root, child, grandchild})
    EXPECT_TRUE(s->IsPlaying()) << s->GetSceneObject()->GetName();
  EXPECT_FALSE(outsider->IsPlaying());
  // Started once by its own call and once through root. No frame runs in this test, so Play and
  // Stop must take effect at the call itself.
  EXPECT_EQ(2, child->PlayCount());
  EXPECT_EQ(1, grandchild->PlayCount());

  root->Stop(false);
  EXPECT_FALSE(root->IsPlaying());
  EXPECT_TRUE(grandchild->IsPlaying());
  // root is already stopped at this point, yet the call must still reach the systems below it.
  root->Stop();
  for (ParticleSystem* s : {root, child, grandchild})
    EXPECT_FALSE(s->IsPlaying()) << s->GetSceneObject()->GetName();
}

TEST_F(ParticleSystemTest, StoppedParticlesFlyOnUntilTheyExpireOrAreCleared) {
  ParticleSystem* system = Still();
  system->rateOverTime = 8.0f;
  system->startLifetime = 1.0f;
  system->Play();
  runtime.RunFrame(0.25f);
  system->Stop();
  runtime.RunFrame(0.25f);
  // The first frame emitted 8 * 0.25 = 2 particles, and without Stop the second would have made it
  // 4. An explicit Stop ends IsPlaying at once although particles are alive, unlike a cycle that
  // runs out.
  EXPECT_EQ(2, system->ParticleCount());
  EXPECT_FALSE(system->IsPlaying());
  system->Clear();
  EXPECT_EQ(0, system->ParticleCount());
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimNewParticles) {
  struct Case {
    ParticleShape shape;
    const char* name;
  };
  const Case cases[] = {
      {ParticleShape::Cone, "cone"}, {ParticleShape::Sphere, "sphere"}, {ParticleShape::Box, "box"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* system = Still();
    system->shape = c.shape;
    system->shapeAngle = 30.0f;
    system->shapeRadius = 2.0f;
    system->shapeBoxSize = {2.0f, 4.0f, 6.0f};
    system->startSpeed = 3.0f;
    system->rateOverTime = 200.0f;
    system->Play();
    runtime.RunFrame(0.25f);
    ASSERT_EQ(50, system->ParticleCount());
    float widest = 0.0f;
    for (const Particle& p : system->Particles()) {
      EXPECT_NEAR(3.0f, p.velocity.Magnitude(), 1e-4f);
      const Vector3 heading = p.velocity.Normalized();
      switch (c.shape) {
        case ParticleShape::Cone:
          // Exactly 0 although the particle has a forward speed of 3: particles do not move in the
          // frame they are born in, so the positions read here are the spawn points.
          EXPECT_EQ(0.0f, p.position.z);
          EXPECT_LE(p.position.Magnitude(), 2.0f + 1e-5f);
          EXPECT_LE(Vector3::Angle(Vector3::Forward, heading), 30.0f + 1e-3f);
          widest = std::max(widest, Vector3::Angle(Vector3::Forward, heading));
          break;
        case ParticleShape::Sphere:
          EXPECT_LE(p.position.Magnitude(), 2.0f + 1e-5f);
          // Close to the centre the outward direction is ill-defined, so the comparison with the
          // heading is skipped there.
          if (p.position.Magnitude() > 1e-3f) {
            EXPECT_GT(Vector3::Dot(p.position.Normalized(), heading), 0.999f);
          }
          widest = std::max(widest, Vector3::Angle(Vector3::Forward, heading));
          break;
        case ParticleShape::Box:
          EXPECT_LE(std::abs(p.position.x), 1.0f);
          EXPECT_LE(std::abs(p.position.y), 2.0f);
          EXPECT_LE(std::abs(p.position.z), 3.0f);
          EXPECT_NEAR(1.0f, heading.z, 1e-5f);
          widest = std::max(widest, std::abs(p.position.z));
          break;
      }
    }
    // The samples do spread over the shape, not sit at its centre.
    const float expectedSpread[] = {15.0f, 120.0f, 2.0f};
    EXPECT_GT(widest, expectedSpread[static_cast<int>(c.shape)]);
  }
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindWhileLocalOnesMoveAndBothFall) {
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    SCOPED_TRACE(static_cast<int>(space));
    ParticleSystem* system = Still();
    system->simulationSpace = space;
    system->shapeRadius = 0.0f;
    system->gravityModifier = 1.0f;
    system->rateOverTime = 4.0f;
    system->duration = 0.25f;
    system->looping = false;
    // The turn sets the object's own axes apart from the world's, so gravity applied along the
    // local down axis would show up as sideways motion.
    system->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 90));
    system->Play();
    runtime.RunFrame(0.25f);
    ASSERT_EQ(1, system->ParticleCount());
    // The one particle was born in the first frame, and the 0.25 s cycle is over, so the next
    // frame only moves it. A world particle stays at x = 0, while a local one is carried along to
    // 10.
    system->GetTransform()->SetPosition({10, 0, 0});
    runtime.RunFrame(0.25f);
    const Vector3 at = system->WorldPositionOf(system->Particles()[0]);
    EXPECT_NEAR(space == ParticleSpace::World ? 0.0f : 10.0f, at.x, 1e-4f);
    // A quarter second under gravity, whichever way the object is turned.
    EXPECT_NEAR(-9.81f * 0.25f * 0.25f, at.y, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheLifetimeSettings) {
  ParticleSystem* system = Still();
  system->startLifetime = 1.0f;
  system->startSize = 2.0f;
  system->startColor = {1.0f, 0.5f, 1.0f, 1.0f};
  system->rateOverTime = 4.0f;
  system->Play();
  runtime.RunFrame(0.25f);
  system->Stop();
  runtime.RunFrame(0.25f);
  runtime.RunFrame(0.25f);
  // Born in the first frame and aged by two more, 0.5 s of 1 s. p refers into the system's own
  // list, so no frame may run while it is in use.
  const Particle& p = system->Particles()[0];  // half its life gone
  EXPECT_EQ(2.0f, system->SizeOf(p));
  EXPECT_EQ(0.5f, system->ColorOf(p).g);
  system->sizeOverLifetime = true;
  system->lifetimeSize = KeyframedCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  system->colorOverLifetime = true;
  system->lifetimeColorStart = Color::White;
  system->lifetimeColorEnd = {0.0f, 0.0f, 1.0f, 0.0f};
  // Start value times lifetime value at half age: size 2 * 0.5 = 1, green 0.5 * 0.5 = 0.25. The
  // settings were changed after emission and still apply, so SizeOf and ColorOf work them out when
  // asked.
  EXPECT_NEAR(1.0f, system->SizeOf(p), 1e-5f);
  const Color c = system->ColorOf(p);
  EXPECT_NEAR(0.5f, c.r, 1e-5f);
  EXPECT_NEAR(0.25f, c.g, 1e-5f);
  EXPECT_NEAR(1.0f, c.b, 1e-5f);
  EXPECT_NEAR(0.5f, c.a, 1e-5f);
}

TEST_F(ParticleSystemTest, EachSystemReplaysItsOwnStreamAndLeavesTheGamesAlone) {
  Random::Global().InitState(7);
  // The global generator's state is captured before any system exists and compared after emission,
  // so a single draw from it by a system would be noticed.
  const Random::State before = Random::Global().GetState();
  ParticleSystem* systems[3] = {Still("a"), Still("b"), Still("c")};
  const std::int32_t seeds[3] = {11, 11, 12};
  for (int i = 0; i < 3; ++i) {
    systems[i]->shape = ParticleShape::Sphere;
    systems[i]->randomSeed = seeds[i];
    systems[i]->rateOverTime = 40.0f;
    systems[i]->Play();
  }
  Frames(2, 0.25f);
  EXPECT_EQ(before, Random::Global().GetState());
  ASSERT_EQ(20, systems[0]->ParticleCount());
  bool sameAsOther = true;
  for (int i = 0; i < 20; ++i) {
    const Vector3 a = systems[0]->Particles()[i].position;
    const Vector3 b = systems[1]->Particles()[i].position;
    const Vector3 c = systems[2]->Particles()[i].position;
    // Exact equality is intended: the same seed must give the same draws in the same order,
    // particle by particle. For the third seed one differing coordinate among the 20 particles is
    // enough.
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i;
    sameAsOther = sameAsOther && a.x == c.x && a.y == c.y && a.z == c.z;
  }
  EXPECT_FALSE(sameAsOther);
}

TEST_F(ParticleSystemTest, PlayOnCreationStartsTheSystemWithItsObject) {
  for (bool onCreation : {false, true}) {
    SceneObject* object = SceneObject::Create("effect");
    // The object is inactive while the component is added, which leaves time to set playOnCreation
    // before activation reads it. No frame runs, so the system must start during SetActive(true).
    object->SetActive(false);
    auto* system = object->AddComponent<ParticleSystem>();
    system->playOnCreation = onCreation;
    object->SetActive(true);
    EXPECT_EQ(onCreation, system->IsPlaying());
  }
}

}  // namespace
}  // namespace Engine
