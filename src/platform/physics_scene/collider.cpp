/*
 * Mirrors the collider components of scene objects into the physics world, linked through _handle.
 * Enabling creates a world collider or reuses a still valid one, and disabling only switches it
 * off. WorldPose supplies position and rotation without scale, which the BuildShape overrides bake
 * into the geometry instead.
 */
#include "platform/physics_scene/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/physics_scene/rigid_body.h"

namespace Engine {

void Collider::SetTrigger(bool trigger) {
  isTrigger = trigger;
  if (!_handle.IsNull()) PhysicsScene::Get().World().SetTrigger(_handle, trigger);
}

RigidBody* Collider::AttachedRigidBody() const { return GetComponent<RigidBody>(); }

Pose Collider::WorldPose() const {
  Transform* t = GetTransform();
  Quaternion rotation = t->GetRotation();
  // The offset is scaled before rotation: center (1, 0, 0) at scale 2 lands two units along the
  // object's rotated x axis.
  return {t->GetPosition() + rotation * Vector3::Scale(t->GetWorldScale(), center), rotation};
}

void Collider::RefreshShape() {
  if (!_handle.IsNull()) PhysicsScene::Get().Refresh(*this);
}

void Collider::OnEnabled() {
  Behaviour::OnEnabled();
  auto& scene = PhysicsScene::Get();
  if (_handle.IsNull() || !scene.World().IsValid(_handle)) {
    scene.Create(*this);
  } else {
    scene.Refresh(*this);
    scene.World().SetEnabled(_handle, true);
  }
}

void Collider::OnDisabled() {
  Behaviour::OnDisabled();
  if (!_handle.IsNull()) PhysicsScene::Get().World().SetEnabled(_handle, false);
}

void Collider::OnDestroyed() {
  Behaviour::OnDestroyed();
  PhysicsScene::Get().Destroy(*this);
}

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

ColliderShape BoxCollider::BuildShape(Vector3 lossyScale) const {
  return BoxShape{Vector3::Scale(Abs(size), Abs(lossyScale)) * 0.5f};
}

ColliderShape SphereCollider::BuildShape(Vector3 lossyScale) const {
  Vector3 s = Abs(lossyScale);
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, -3, 2) gives 1.5.
  return SphereShape{std::fabs(radius) * std::max({s.x, s.y, s.z})};
}

ColliderShape CapsuleCollider::BuildShape(Vector3 lossyScale) const {
  Vector3 s = Abs(lossyScale);
  // Height runs along y, so only x and z widen the radius.
  return CapsuleShape{std::fabs(radius) * std::max(s.x, s.z), std::fabs(height) * s.y};
}

ColliderShape MeshCollider::BuildShape(Vector3 lossyScale) const {
  _scaled.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) _scaled[i] = Vector3::Scale(vertices[i], lossyScale);
  _indices.clear();
  // Drops a trailing partial triangle: 7 indices leave 6.
  std::size_t whole = triangles.size() - triangles.size() % 3;
  for (std::size_t i = 0; i < whole; ++i) {
    auto index = triangles[i];
    // An out-of-range index becomes 0, which keeps the later indices grouped in their own
    // triangles.
    _indices.push_back(index >= 0 && static_cast<std::size_t>(index) < vertices.size()
                           ? static_cast<std::uint32_t>(index)
                           : 0u);
  }
  return TriangleMeshShape{_scaled, _indices};
}

}  // namespace Engine
