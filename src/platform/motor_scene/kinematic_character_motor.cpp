/*
 * Keeps the authored fields, a CharacterMotor built on demand, the capsule component and the
 * object's transform in agreement. Enabling binds the capsule, takes the transform's pose and
 * registers with MotorSceneSystem. Each step then rebinds the capsule, takes over a pose changed
 * from outside, runs the motor and writes its pose back. The transform's pose version, recorded at
 * every exchange, tells the component's own writes from outside ones. Setters change both the
 * field and the motor, since the fields are read in bulk only when the motor is built.
 */
#include "platform/motor_scene/kinematic_character_motor.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/motor/character_motor.h"
#include "platform/motor_scene/motor_scene_system.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/physics_scene/rigid_body.h"

namespace Engine {
namespace {
// Handles that CharacterOverlap can gather before its scratch has to grow. A caller with 20 result
// slots grows it to 20, and it stays that size.
constexpr std::size_t kOverlapScratch = 16;
}  // namespace

KinematicCharacterMotor::KinematicCharacterMotor() { _overlapScratch.resize(kOverlapScratch); }
KinematicCharacterMotor::~KinematicCharacterMotor() = default;

// Builds the motor on the first call and returns the same one afterwards; _motor is mutable so
// that const getters can do this too. Without a capsule component the motor starts with a null
// handle, and without a transform it starts at the origin, unrotated. Later changes to the fields
// don't reach an existing motor by themselves.
CharacterMotor& KinematicCharacterMotor::Motor() const {
  if (!_motor) {
    CharacterMotorSettings settings;
    settings.capsuleRadius = _capsuleRadius;
    settings.capsuleHeight = _capsuleHeight;
    settings.capsuleYOffset = _capsuleYOffset;
    settings.collidableLayers = _collidableLayers.value;
    settings.maxStableSlopeAngle = _maxStableSlopeAngle;
    settings.groundDetectionDistance = _groundDetectionDistance;
    settings.groundSnapping = _groundSnapping;
    settings.maxStableDenivelationAngle = _maxStableDenivelationAngle;
    settings.ledgeHandling = _ledgeHandling;
    settings.maxStableDistanceFromLedge = _maxStableDistanceFromLedge;
    settings.maxMovementIterations = _maxMovementIterations;
    settings.maxDepenetrationIterations = _maxDepenetrationIterations;
    const Transform* transform = GetTransform();
    _motor = std::make_unique<CharacterMotor>(PhysicsScene::Get().World(), settings,
                                              _capsule ? _capsule->Handle() : ColliderHandle{},
                                              transform ? transform->GetPosition() : Vector3::Zero,
                                              transform ? transform->GetRotation() : Quaternion::Identity);
    // Hands over a controller that was set before the motor existed.
    _motor->SetController(_controller);
    // Stepped by MotorSceneSystem only while enabled on an active object.
    _motor->SetEnabled(IsActiveAndEnabled());
  }
  return *_motor;
}

// --- lifecycle ----------------------------------------------------------------------------------------

void KinematicCharacterMotor::OnCreate() {
  Behaviour::OnCreate();
  SceneObject* object = GetSceneObject();
  _capsule = object->GetComponent<CapsuleCollider>();
  if (!_capsule) _capsule = object->AddComponent<CapsuleCollider>();
  // Sizes the collider from the fields before BindCapsule passes its handle to the motor. If no
  // motor exists yet, BindCapsule builds one that starts with this handle.
  WriteCapsuleCollider();
  // Kinematic, so that triggers and contacts see the capsule while the motor moves it.
  RigidBody* body = object->GetComponent<RigidBody>();
  if (!body) body = object->AddComponent<RigidBody>();
  body->SetKinematic(true);
  BindCapsule();
}

// The capsule and pose are brought up to date before the motor is enabled and registered, so its
// first step doesn't start from where it stood when it was disabled.
void KinematicCharacterMotor::OnEnabled() {
  Behaviour::OnEnabled();
  BindCapsule();
  TakeTransformPose();
  Motor().SetEnabled(true);
  MotorSceneSystem::Get().Add(*this);
  _registered = true;
}

void KinematicCharacterMotor::OnDisabled() {
  Behaviour::OnDisabled();
  // Tests _motor instead of calling Motor(), so that disabling never builds a motor just to switch
  // it off.
  if (_motor) _motor->SetEnabled(false);
  if (_registered) {
    // The lookup can come back null, and then there is no list to leave. The flag is cleared
    // either way.
    if (auto* system = Runtime::Current().FindService<MotorSceneSystem>()) system->Remove(*this);
    _registered = false;
  }
}

void KinematicCharacterMotor::OnDestroyed() {
  Behaviour::OnDestroyed();
  // The motor itself lives on until the component's memory goes: a callback of its own step may
  // have destroyed this component.
  if (_registered) {
    if (auto* system = Runtime::Current().FindService<MotorSceneSystem>()) system->Remove(*this);
    _registered = false;
  }
  if (_motor) {
    _motor->SetEnabled(false);
    _motor->SetController(nullptr);
  }
  _controller = nullptr;
}

// The capsule component's world collider is made when that component is first enabled and again if
// it was lost, so the motor follows whichever handle it has now.
void KinematicCharacterMotor::BindCapsule() {
  // A dead capsule component is forgotten here, and the motor's handle is cleared so that it
  // doesn't keep naming that component's collider.
  if (!Engine::IsAlive(_capsule)) {
    _capsule = nullptr;
    if (_motor && !_motor->Capsule().IsNull()) _motor->SetCapsule({});
    return;
  }
  // Motor() builds the motor if needed, which is why _motor can be used directly in the same line.
  // An unchanged handle is not set again.
  if (Motor().Capsule() != _capsule->Handle()) _motor->SetCapsule(_capsule->Handle());
}

// Pushes the size fields into the capsule component and rebuilds its shape. Unlike BindCapsule, it
// passes the handle to the motor even when the handle is the same as before.
void KinematicCharacterMotor::WriteCapsuleCollider() {
  if (!Engine::IsAlive(_capsule)) return;
  _capsule->radius = _capsuleRadius;
  _capsule->height = _capsuleHeight;
  _capsule->center = Vector3(0.0f, _capsuleYOffset, 0.0f);
  _capsule->RefreshShape();
  // The refresh placed the collider where the transform is; during a step the motor is elsewhere.
  if (_motor) _motor->SetCapsule(_capsule->Handle());
}

void KinematicCharacterMotor::TakeTransformPose() {
  Transform* transform = GetTransform();
  CharacterMotor& motor = Motor();
  const Vector3 position = transform->GetPosition();
  const Quaternion rotation = transform->GetRotation();
  // Teleports only if the poses really differ or none was exchanged yet. The comparison is exact,
  // so even a tiny outside move counts, while a transform moved away and back again leaves the
  // motor alone.
  if (!(_poseWritten && Vector3::ExactlyEquals(position, motor.Position()) &&
        Quaternion::ExactlyEquals(rotation, motor.Rotation()))) {
    motor.SetPositionAndRotation(position, rotation);
  }
  // Recorded even when no teleport was needed; otherwise Step would see the same old change every
  // time.
  _writtenPoseVersion = transform->PoseVersion();
  _poseWritten = true;
}

// Needs an existing motor, which both callers have made sure of. The version is read after the
// write, so that the next Step doesn't take this write for an outside move.
void KinematicCharacterMotor::WriteTransform() {
  Transform* transform = GetTransform();
  transform->SetPositionAndRotation(_motor->Position(), _motor->Rotation());
  _writtenPoseVersion = transform->PoseVersion();
  _poseWritten = true;
}

void KinematicCharacterMotor::Step(float deltaTime) {
  BindCapsule();
  Transform* transform = GetTransform();
  // For example, if the last write left version 7 and other code then moves the transform to
  // version 8, the mismatch makes the motor start this step from the new pose.
  if (!_poseWritten || transform->PoseVersion() != _writtenPoseVersion) TakeTransformPose();
  _motor->Step(deltaTime);
  // A callback may have destroyed the object; its transform is gone with it.
  if (!IsAlive() || !Engine::IsAlive(GetSceneObject())) return;
  WriteTransform();
}

// --- controller ---------------------------------------------------------------------------------------

void KinematicCharacterMotor::SetController(ICharacterController* controller) {
  // Kept in the field as well, so that a motor built later receives it from Motor().
  _controller = controller;
  if (_motor) _motor->SetController(controller);
}

Collider* KinematicCharacterMotor::ColliderOf(ColliderHandle handle) const {
  return PhysicsScene::Get().ColliderOf(handle);
}

// --- capsule and settings ----------------------------------------------------------------------------

void KinematicCharacterMotor::SetCapsuleDimensions(float radius, float height, float yOffset) {
  CharacterMotor& motor = Motor();
  motor.SetCapsuleDimensions(radius, height, yOffset);
  // The sizes are read back from the motor, so the fields and the collider follow what it accepted
  // rather than what was asked for. The collider is written last because it takes its size from
  // these fields.
  _capsuleRadius = motor.CapsuleRadius();
  _capsuleHeight = motor.CapsuleHeight();
  _capsuleYOffset = motor.CapsuleYOffset();
  WriteCapsuleCollider();
}

void KinematicCharacterMotor::SetCollidableLayers(LayerMask layers) {
  _collidableLayers = layers;
  Motor().SetCollidableLayers(layers.value);
}

void KinematicCharacterMotor::SetMaxStableSlopeAngle(float degrees) {
  Motor().SetMaxStableSlopeAngle(degrees);
  // Read back so that the getter reports the value the motor holds. The other numeric setters
  // below do the same, while the switches and the layer mask are stored as given.
  _maxStableSlopeAngle = _motor->MaxStableSlopeAngle();
}

void KinematicCharacterMotor::SetGroundDetectionDistance(float distance) {
  Motor().SetGroundDetectionDistance(distance);
  _groundDetectionDistance = _motor->Settings().groundDetectionDistance;
}

void KinematicCharacterMotor::SetGroundSnapping(bool enabled) {
  _groundSnapping = enabled;
  Motor().SetGroundSnapping(enabled);
}

void KinematicCharacterMotor::SetMaxStableDenivelationAngle(float degrees) {
  Motor().SetMaxStableDenivelationAngle(degrees);
  _maxStableDenivelationAngle = _motor->Settings().maxStableDenivelationAngle;
}

void KinematicCharacterMotor::SetLedgeHandling(bool enabled) {
  _ledgeHandling = enabled;
  Motor().SetLedgeHandling(enabled);
}

void KinematicCharacterMotor::SetMaxStableDistanceFromLedge(float distance) {
  Motor().SetMaxStableDistanceFromLedge(distance);
  _maxStableDistanceFromLedge = _motor->Settings().maxStableDistanceFromLedge;
}

void KinematicCharacterMotor::SetMaxMovementIterations(int iterations) {
  Motor().SetMaxMovementIterations(iterations);
  _maxMovementIterations = _motor->Settings().maxMovementIterations;
}

void KinematicCharacterMotor::SetMaxDepenetrationIterations(int iterations) {
  Motor().SetMaxDepenetrationIterations(iterations);
  _maxDepenetrationIterations = _motor->Settings().maxDepenetrationIterations;
}

// --- pose, velocity, ground ---------------------------------------------------------------------------

Vector3 KinematicCharacterMotor::TransientPosition() const { return Motor().TransientPosition(); }
Quaternion KinematicCharacterMotor::TransientRotation() const { return Motor().TransientRotation(); }
Vector3 KinematicCharacterMotor::Position() const { return Motor().Position(); }
Quaternion KinematicCharacterMotor::Rotation() const { return Motor().Rotation(); }

// Changes one half of the pose and passes the motor's current other half along, as SetRotation
// does.
void KinematicCharacterMotor::SetPosition(Vector3 position) { SetPositionAndRotation(position, Rotation()); }
void KinematicCharacterMotor::SetRotation(Quaternion rotation) {
  SetPositionAndRotation(Position(), rotation);
}

void KinematicCharacterMotor::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  Motor().SetPositionAndRotation(position, rotation);
  // Writing the transform at once also records its version, so the next Step keeps this pose
  // instead of taking one from the transform.
  WriteTransform();
}

// Like the other forwarding getters, this builds the motor if there is none yet, so it can be
// called before the component is first enabled.
Vector3 KinematicCharacterMotor::CharacterUp() const { return Motor().CharacterUp(); }
Vector3 KinematicCharacterMotor::CharacterForward() const { return Motor().CharacterForward(); }
Vector3 KinematicCharacterMotor::CharacterRight() const { return Motor().CharacterRight(); }

Vector3 KinematicCharacterMotor::BaseVelocity() const { return Motor().BaseVelocity(); }
void KinematicCharacterMotor::SetBaseVelocity(Vector3 velocity) { Motor().SetBaseVelocity(velocity); }
Vector3 KinematicCharacterMotor::Velocity() const { return Motor().Velocity(); }

const CharacterGroundingReport& KinematicCharacterMotor::GroundingStatus() const {
  return Motor().GroundingStatus();
}
const CharacterGroundingReport& KinematicCharacterMotor::LastGroundingStatus() const {
  return Motor().LastGroundingStatus();
}
void KinematicCharacterMotor::ForceUnground(float time) { Motor().ForceUnground(time); }
bool KinematicCharacterMotor::MustUnground() const { return Motor().MustUnground(); }

Vector3 KinematicCharacterMotor::GetDirectionTangentToSurface(Vector3 direction,
                                                              Vector3 surfaceNormal) const {
  return Motor().GetDirectionTangentToSurface(direction, surfaceNormal);
}

bool KinematicCharacterMotor::IsStableNormal(Vector3 normal) const { return Motor().IsStableNormal(normal); }

int KinematicCharacterMotor::CharacterOverlap(Vector3 position, Quaternion rotation,
                                              std::span<Collider*> results) {
  // Returns before anything is bound or built when there is no room for a result.
  if (results.empty()) return 0;
  // The handle may have changed since the last step, and the query should run with the current
  // one.
  BindCapsule();
  // Grows only when a caller's buffer is larger than any before.
  if (_overlapScratch.size() < results.size()) _overlapScratch.resize(results.size());
  // The span is cut to the caller's size even when the scratch is larger, so the handles found fit
  // into results.
  const int found = Motor().CharacterOverlap(
      position, rotation, std::span<ColliderHandle>(_overlapScratch.data(), results.size()));
  const PhysicsScene& scene = PhysicsScene::Get();
  int count = 0;
  for (int i = 0; i < found; ++i) {
    // Handles without a collider component are dropped and the rest move up. If three are found
    // and the second has no component, results[0] and results[1] are filled and 2 is returned.
    if (Collider* collider = scene.ColliderOf(_overlapScratch[static_cast<std::size_t>(i)])) {
      results[static_cast<std::size_t>(count++)] = collider;
    }
  }
  return count;
}

}  // namespace Engine
