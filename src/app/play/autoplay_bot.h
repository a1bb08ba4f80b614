#pragma once
// Plays the game in place of a person, with one synthetic finger fed to the event system: it presses
// the player's control area to start once the level is ready, keeps pressing to run, and steers by
// sliding the finger (on a drag area, at the speed that gives the steering it wants; on a joystick,
// as far from the press point as it wants to steer), lifting it and pressing again near the middle
// when it nears the edge. It chooses where to go by looking ahead with sphere casts the way the AI
// racers do, away from obstacles and onto ramps. After a win or a loss it lifts the finger, waits for
// the view's continue button to show and taps it.

#include <array>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/layer_mask.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/ui_events/event_system.h"

namespace Mossbank::Galeway {
class Entity;
class LevelData;
class LevelManger;
}  // namespace Mossbank::Galeway

namespace GalewayApp {

class AutoplayBot final : public Engine::Behaviour {
  ENGINE_OBJECT(AutoplayBot, "GalewayApp.AutoplayBot", Engine::Behaviour)
 public:
  // The finger moves in the input phase just ahead of the event system, so the event system takes
  // it in the same frame, as it takes a person's.
  static constexpr int kInputOrder = Engine::EventSystem::kInputOrder - 10;

  static constexpr int kLaneCount = 17;
  static constexpr float kLaneSpacing = 2.5f;   // lanes at -20, -17.5, ..., 20 world x
  static constexpr float kLookAhead = 30.0f;    // how far down the course obstacles are seen
  static constexpr float kProbeRadius = 0.8f;   // the racer's radius and a margin
  static constexpr float kReachPerUnit = 1.4f;  // course covered per unit of sideways travel
  static constexpr float kStartDelay = 0.6f;    // seconds between the level being ready and the first press
  static constexpr float kPressAgainAfter = 0.5f;  // seconds a press may go unanswered before the next one
  static constexpr float kReactionTime = 0.6f;     // seconds from a continue button showing to its tap
  static constexpr float kSteerSharpness = 7.0f;   // per second, how fast the thumb follows its aim
  static constexpr float kLookInterval = 0.05f;    // seconds between two looks down the course
  // Where the finger rests, as fractions of the control area, and how near its side edges it may go.
  static constexpr float kGripX = 0.5f;
  static constexpr float kGripY = 0.3f;
  static constexpr float kEdgeMargin = 0.1f;
  static constexpr int kFingerId = 0;

  // What to steer around ("Obstacles" unless set; surfaces facing up among it are ridden over)
  // and what to steer onto ("TrackPieces" unless set: its surfaces facing up are ramps).
  Engine::LayerMask obstacleMask;
  Engine::LayerMask rampMask;

  AutoplayBot();
  ~AutoplayBot() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  class InputStep;
  void Play();
  // Forgets the last level: a new one is being set up.
  void ResetForLevel();
  float Steer(Mossbank::Galeway::Entity& racer);
  // The world x of the lane that looks best from position: free far ahead, onto a ramp, near.
  float ChooseLane(Engine::Vector3 position);
  // Free distance along a sphere cast, up to distance.
  float Clearance(Engine::Vector3 origin, Engine::Vector3 direction, float distance);
  // Free distance down the course for a lane offset world units to the side: along the diagonal
  // that reaches the lane, then along the lane, up to kLookAhead.
  float LaneClearance(Engine::Vector3 origin, float offset);
  // Whether a ramp lies below point (a ridable surface of rampMask).
  bool RampAhead(Engine::Vector3 point);
  // Taps the win or fail view's continue button once it has shown for kReactionTime: down in one
  // frame, up in the next. True while the finger is down.
  bool TapContinue(const Mossbank::Galeway::LevelManger& manager, float dt);
  // Puts the finger down on the player's control area, or moves it there to give steering steer;
  // false when the finger is to be up this frame.
  bool Thumb(Mossbank::Galeway::Entity& racer, float steer);

  std::shared_ptr<Mossbank::Galeway::LevelData> _level;  // the level the state below belongs to
  float _readyTime = 0.0f;
  bool _ended = false;
  bool _nextRequested = false;
  float _buttonSeen = 0.0f;
  float _steer = 0.0f;
  float _targetX = 0.0f;
  float _sinceLook = 0.0f;
  bool _looked = false;
  Engine::Vector3 _downhill{0.0f, 0.0f, 1.0f};
  std::array<Engine::PhysicsHit, 8> _hits{};
  bool _fingerDown = false;
  Engine::Vector2 _finger;
  Engine::Vector2 _pressedAt;
  std::unique_ptr<InputStep> _inputStep;
};

}  // namespace GalewayApp
