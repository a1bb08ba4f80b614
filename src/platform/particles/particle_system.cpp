/*
 * Runs particle effects frame by frame. OnFrame hands the frame time to Simulate, which first ages
 * and moves the live particles and then emits new ones by time and by distance, so a new particle
 * first moves in the next step. Play resets the clocks and carries that Simulate works with, while
 * live particles stay in the pool. Enabled systems enter themselves in a shared list for drawing,
 * and ColorOf, SizeOf and WorldPositionOf work out a particle's look from its stored state without
 * changing it.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/math/scalar_math.h"

namespace Engine {

namespace {

constexpr float kStandardGravity = 9.81f;
// Emission over distance ignores jumps longer than this in one frame: a teleport or a respawn
// would otherwise lay a trail of particles across the map.
constexpr float kMaxTrailStep = 50.0f;

// Shared by all systems. Switching it off freezes live particles where they are, age included, and
// does not remove them.
bool gSimulation = true;
// Holds plain pointers without ownership, so OnDisabled has to run before a listed system is
// destroyed.
std::vector<ParticleSystem*> gActive;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Vector3 Multiply(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace

void ParticleSystem::DeclareFields(Fields<ParticleSystem>& f) {
  f.Add("duration", &ParticleSystem::duration);
  f.Add("looping", &ParticleSystem::looping);
  f.Add("playOnCreation", &ParticleSystem::playOnCreation);
  f.Add("startLifetime", &ParticleSystem::startLifetime);
  f.Add("startSpeed", &ParticleSystem::startSpeed);
  f.Add("startSize", &ParticleSystem::startSize);
  f.Add("startColor", &ParticleSystem::startColor);
  f.Add("gravityModifier", &ParticleSystem::gravityModifier);
  f.Add("simulationSpace", &ParticleSystem::simulationSpace);
  f.Add("maxParticles", &ParticleSystem::maxParticles);
  f.Add("randomSeed", &ParticleSystem::randomSeed);
  f.Add("rateOverTime", &ParticleSystem::rateOverTime);
  f.Add("rateOverDistance", &ParticleSystem::rateOverDistance);
  f.Add("shape", &ParticleSystem::shape);
  f.Add("shapeAngle", &ParticleSystem::shapeAngle);
  f.Add("shapeRadius", &ParticleSystem::shapeRadius);
  f.Add("shapeBoxSize", &ParticleSystem::shapeBoxSize);
  f.Add("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  f.Add("lifetimeColorStart", &ParticleSystem::lifetimeColorStart);
  f.Add("lifetimeColorEnd", &ParticleSystem::lifetimeColorEnd);
  f.Add("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
  f.Add("lifetimeSize", &ParticleSystem::lifetimeSize);
}

void ParticleSystem::SetParticleSimulation(bool on) { gSimulation = on; }
bool ParticleSystem::ParticleSimulation() { return gSimulation; }
// The span looks straight into gActive: enabling or disabling a system while walking it can
// invalidate the walk.
std::span<ParticleSystem* const> ParticleSystem::ActiveSystems() { return gActive; }

void ParticleSystem::OnCreate() {
  Behaviour::OnCreate();
  // The buffer is made with the system, so an effect first started mid-race allocates nothing.
  _particles.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
  // Starts this system alone; a child with playOnCreation set starts itself in its own OnCreate.
  if (playOnCreation) Play(false);
}

void ParticleSystem::OnEnabled() {
  Behaviour::OnEnabled();
  gActive.push_back(this);
}

void ParticleSystem::OnDisabled() {
  Behaviour::OnDisabled();
  gActive.erase(std::remove(gActive.begin(), gActive.end(), this), gActive.end());
}

void ParticleSystem::OnFrame() {
  Behaviour::OnFrame();
  Simulate(Time::DeltaTime());
}

// Calls f for the systems found on descendants, never for this object's own. The walk goes on
// below objects without a system, and without a transform nothing is called.
template <class F>
void ParticleSystem::ForEachChild(F&& f) {
  Transform* transform = GetTransform();
  if (!transform) return;
  // Depth first, the order a designer reads the hierarchy in.
  auto visit = [&](auto& self, Transform* node) -> void {
    for (Transform* child : node->GetChildren()) {
      if (auto* system = child->GetComponent<ParticleSystem>()) f(*system);
      self(self, child);
    }
  };
  // A lambda cannot name itself, so it is passed in as its own first argument.
  visit(visit, transform);
}

// Restarts the clocks but keeps live particles and the random stream: seeding happens on the first
// play only, and later plays draw on from where the stream stands.
void ParticleSystem::PlaySelf() {
  if (!_seeded) {
    _random.InitState(randomSeed);
    _seeded = true;
  }
  const auto capacity = static_cast<std::size_t>(std::max(0, maxParticles));
  // Covers a maxParticles raised since OnCreate, so the pool grows here and not during emission.
  if (_particles.capacity() < capacity) _particles.reserve(capacity);
  _playing = true;
  _emitting = true;
  _time = 0.0f;
  _timeCarry = 0.0f;
  _distanceCarry = 0.0f;
  _sinceEnd = 0.0f;
  // Movement made before this play must not count as distance travelled.
  _hasLastPosition = false;
  ++_playCount;
}

void ParticleSystem::Play(bool withChildren) {
  PlaySelf();
  // ForEachChild already reaches all levels, so calling Play with children here would restart
  // deeper systems repeatedly and inflate their play counts.
  if (withChildren) ForEachChild([](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
  _playing = false;
  _emitting = false;
  if (withChildren) ForEachChild([](ParticleSystem& s) { s.Stop(false); });
}

void ParticleSystem::Clear(bool withChildren) {
  _particles.clear();
  if (withChildren) ForEachChild([](ParticleSystem& s) { s.Clear(false); });
}

// Adds one particle without checking the pool limit; the loops in Simulate do that. The origin is
// given in simulation space.
void ParticleSystem::SpawnOne(Vector3 origin, const Quaternion& rotation, Vector3 scale) {
  Vector3 offset;
  Vector3 direction = Vector3::Forward;
  switch (shape) {
    case ParticleShape::Cone: {
      const Vector2 disc = _random.InsideUnitCircle();
      // The tangent grows without bound towards 90 degrees, hence the clamp. With a 45 degree
      // angle spread is 1, so disc = (1, 0) flies along (1, 0, 1), exactly 45 degrees, while the
      // disc's centre flies straight ahead.
      const float spread = std::tan(Math::Clamp(shapeAngle, 0.0f, 89.0f) * Math::DegToRad);
      offset = {disc.x * shapeRadius, disc.y * shapeRadius, 0.0f};
      direction = Vector3(disc.x * spread, disc.y * spread, 1.0f).Normalized();
      break;
    }
    case ParticleShape::Sphere: {
      direction = _random.OnUnitSphere();
      offset = direction * (shapeRadius * _random.Value());
      break;
    }
    case ParticleShape::Box:
      // Braces evaluate left to right, so the x, y and z draws keep a fixed order and a seed
      // repeats its result.
      offset = Multiply(shapeBoxSize,
                        {_random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f)});
      break;
  }
  Particle p;
  // The lower bound keeps age / lifetime in ColorOf and SizeOf from dividing by zero.
  p.lifetime = std::max(startLifetime, 1e-4f);
  p.size = startSize;
  p.color = startColor;
  // World particles take the rotation now and keep it; local ones stay unrotated until
  // WorldPositionOf turns them. Scale is applied here in both cases, to the offset but not to the
  // speed.
  if (simulationSpace == ParticleSpace::World) {
    p.position = origin + rotation * Multiply(offset, scale);
    p.velocity = rotation * direction * startSpeed;
  } else {
    p.position = origin + Multiply(offset, scale);
    p.velocity = direction * startSpeed;
  }
  _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0.0f)) return;
  // An idle system has nothing to move or emit, and a play starts its trail afresh: the world pose,
  // which walks the hierarchy, is only worth reading for particles that are simulated.
  if (!_playing && _particles.empty()) return;
  const Transform* transform = gSimulation ? GetTransform() : nullptr;
  const Vector3 position = transform ? transform->GetPosition() : Vector3::Zero;
  const Quaternion rotation = transform ? transform->GetRotation() : Quaternion::Identity;
  const Vector3 scale = transform ? transform->GetWorldScale() : Vector3::One;

  if (gSimulation && !_particles.empty()) {
    Vector3 gravity = Vector3::Down * (kStandardGravity * gravityModifier);
    // Local positions are rotated again when drawn, so gravity is turned the opposite way here to
    // keep pulling down in the world.
    if (simulationSpace == ParticleSpace::Local) gravity = Quaternion::Inverse(rotation) * gravity;
    // Swap-remove keeps the pool packed without moving more than one particle per expiry.
    for (std::size_t i = 0; i < _particles.size();) {
      Particle& p = _particles[i];
      p.age += dt;
      if (p.age >= p.lifetime) {
        // The index stays put, so the particle moved in from the back is aged in this same pass.
        // The pool therefore does not keep spawn order.
        p = _particles.back();
        _particles.pop_back();
        continue;
      }
      // Velocity changes before position: from rest, with gravity 9.81 and dt 0.1, the first step
      // already moves 0.0981 down.
      p.velocity += gravity * dt;
      p.position += p.velocity * dt;
      ++i;
    }
  }

  if (_emitting) {
    float emitTime = dt;
    const float cycle = std::max(duration, 1e-4f);
    _time += dt;
    if (looping) {
      _time = std::fmod(_time, cycle);
    } else if (_time >= cycle) {
      // Only the part of the step inside the cycle emits: with duration 5, _time 4.9 and dt 0.3,
      // the overshoot is 0.2 and emitTime is 0.1.
      emitTime = std::max(0.0f, dt - (_time - cycle));
      _time = cycle;
      _emitting = false;
    }
    if (gSimulation) {
      const auto capacity = static_cast<std::size_t>(std::max(0, maxParticles));
      // Fractions carry over between frames: a rate of 10 at dt 0.016 adds 0.16, so the seventh
      // frame reaches 1.12, emits one particle and keeps 0.12.
      _timeCarry += std::max(0.0f, rateOverTime) * emitTime;
      const int byTime = static_cast<int>(_timeCarry);
      // The whole count is taken off even if the pool is full, so particles that find no room are
      // dropped, not emitted later.
      _timeCarry -= static_cast<float>(byTime);
      const Vector3 local = simulationSpace == ParticleSpace::World ? position : Vector3::Zero;
      for (int i = 0; i < byTime && _particles.size() < capacity; ++i) SpawnOne(local, rotation, scale);

      if (_hasLastPosition && rateOverDistance > 0.0f) {
        const Vector3 moved = position - _lastPosition;
        const float distance = moved.Magnitude();
        if (distance <= kMaxTrailStep) _distanceCarry += rateOverDistance * distance;
        const int byDistance = static_cast<int>(_distanceCarry);
        _distanceCarry -= static_cast<float>(byDistance);
        for (int i = 0; i < byDistance && _particles.size() < capacity; ++i) {
          // Spread along the frame's path, so a fast object leaves an even trail, not clumps.
          const float along = static_cast<float>(i + 1) / static_cast<float>(byDistance);
          // The local origin is the object's present position, so points lie behind it: four
          // particles sit at -0.75, -0.5, -0.25 and 0 of the move, turned into local axes.
          const Vector3 at = simulationSpace == ParticleSpace::World
                                 ? _lastPosition + moved * along
                                 : Quaternion::Inverse(rotation) * (moved * (along - 1.0f));
          SpawnOne(at, rotation, scale);
        }
      }
    }
  } else if (_playing) {
    // A finished cycle stays playing while its particles live; without simulation, as long as the
    // last one would have lived.
    _sinceEnd += dt;
    // Frozen particles never expire, so without simulation the pool cannot tell when the effect is
    // over.
    const bool expired = gSimulation ? _particles.empty() : _sinceEnd >= startLifetime;
    if (expired) _playing = false;
  }
  _lastPosition = position;
  // Without simulation the position above is only the zero default, so the next step must not
  // measure a distance from it.
  _hasLastPosition = gSimulation;
}

// The tint multiplies alpha as well, so a lifetimeColorEnd with alpha 0 fades the particle out.
Color ParticleSystem::ColorOf(const Particle& p) const {
  if (!colorOverLifetime) return p.color;
  return Multiply(p.color, Color::Lerp(lifetimeColorStart, lifetimeColorEnd, p.age / p.lifetime));
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return sizeOverLifetime ? p.size * lifetimeSize.Evaluate(p.age / p.lifetime) : p.size;
}

// Scale is left out because SpawnOne has already put it into the stored offset.
Vector3 ParticleSystem::WorldPositionOf(const Particle& p) const {
  if (simulationSpace == ParticleSpace::World) return p.position;
  const Transform* transform = GetTransform();
  return transform ? transform->GetPosition() + transform->GetRotation() * p.position : p.position;
}

}  // namespace Engine
