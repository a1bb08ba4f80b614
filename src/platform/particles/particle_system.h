#pragma once
// A particle effect: emits particles over time and over the distance its object travels, moves them
// under gravity, fades their colour and size over their lifetime and lets them expire. Each system
// holds a fixed pool of maxParticles, allocated when it first plays, and draws from its own random
// stream seeded by randomSeed, so effects never disturb the game's stream and replay identically.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"
#include "platform/math/keyframed_curve.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"
#include "platform/math/vector3.h"

namespace Engine {

// Where particles live: Local ones move with the object, World ones stay where they were emitted.
enum class ParticleSpace { Local = 0, World = 1 };
// The volume new particles start in, and the way they head off (along the object's forward axis
// for a cone, outwards from the centre for a sphere, straight forward from anywhere in a box).
enum class ParticleShape { Cone = 0, Sphere = 1, Box = 2 };

struct Particle {
  Vector3 position;  // in the system's simulation space
  Vector3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Color color = Color::White;
};

class ParticleSystem : public Behaviour {
  ENGINE_OBJECT(ParticleSystem, "Engine.ParticleSystem", Behaviour)
 public:
  // Main settings.
  float duration = 5.0f;  // seconds of one cycle of emission
  bool looping = true;
  bool playOnCreation = false;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::White;
  float gravityModifier = 0.0f;  // times standard gravity
  ParticleSpace simulationSpace = ParticleSpace::Local;
  int maxParticles = 1000;
  std::int32_t randomSeed = 0;
  // Emission.
  float rateOverTime = 10.0f;     // particles per second
  float rateOverDistance = 0.0f;  // particles per metre the object moves
  // Shape.
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;  // cone half angle, degrees
  float shapeRadius = 1.0f;  // cone base and sphere radius
  Vector3 shapeBoxSize = Vector3::One;
  // Over lifetime: the colour moves from the first to the second tint (multiplying the start colour)
  // and the size is scaled by the curve, both over the particle's age / lifetime in 0..1.
  bool colorOverLifetime = false;
  Color lifetimeColorStart = Color::White;
  Color lifetimeColorEnd = Color::White;
  bool sizeOverLifetime = false;
  KeyframedCurve lifetimeSize = KeyframedCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);

  static void DeclareFields(Fields<ParticleSystem>& f);

  // Starts (or restarts, after a stop or the end of a cycle) emission from playback time 0; with
  // children, also every particle system below this object.
  void Play(bool withChildren = true);
  // Stops emission; live particles fly on until they expire.
  void Stop(bool withChildren = true);
  // Removes every live particle at once.
  void Clear(bool withChildren = true);
  // True from Play until Stop, or until a non-looping cycle has ended and its last particle expired.
  bool IsPlaying() const { return _playing; }
  bool IsEmitting() const { return _emitting; }
  // Seconds into the current cycle: wraps at duration when looping, holds at duration otherwise.
  float PlaybackTime() const { return _time; }
  // How many times Play was called on this system (directly or through a parent).
  int PlayCount() const { return _playCount; }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  std::span<const Particle> Particles() const { return _particles; }
  // A live particle as it looks now: its colour and size after the over-lifetime settings, and
  // its place in world space.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  Vector3 WorldPositionOf(const Particle& p) const;
  // Advances the system by dt seconds; the frame step calls it with the frame's delta.
  void Simulate(float dt);

  // Whether frames move particles; off, play state and playback time still advance and no particle
  // is emitted.
  static void SetParticleSimulation(bool on);
  static bool ParticleSimulation();
  // The enabled systems, for drawing; kept in a fixed list so a frame does not search the scene.
  static std::span<ParticleSystem* const> ActiveSystems();

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void PlaySelf();
  void SpawnOne(Vector3 origin, const Quaternion& rotation, Vector3 scale);
  template <class F>
  void ForEachChild(F&& f);

  std::vector<Particle> _particles;
  Random _random;
  bool _playing = false;
  bool _emitting = false;
  bool _seeded = false;
  bool _hasLastPosition = false;
  float _time = 0.0f;
  float _timeCarry = 0.0f;
  float _distanceCarry = 0.0f;
  float _sinceEnd = 0.0f;
  Vector3 _lastPosition;
  int _playCount = 0;
};

}  // namespace Engine

ENGINE_ENUM(Engine::ParticleSpace, {"Local", 0}, {"World", 1})
ENGINE_ENUM(Engine::ParticleShape, {"Cone", 0}, {"Sphere", 1}, {"Box", 2})
