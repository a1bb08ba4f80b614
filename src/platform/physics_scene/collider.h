#pragma once
// Colliders as components: the object's pose and layer, a shape, a trigger flag; enabled and
// disabled with their component and object. A RigidBody on the same object makes it a body.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/bounds.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/physics_types.h"

namespace Engine {

class RigidBody;
class PhysicsScene;

class Collider : public Behaviour {
  ENGINE_OBJECT(Collider, "Engine.Collider", Behaviour)
 public:
  bool isTrigger = false;
  Vector3 center;  // local offset of the shape

  static void DeclareFields(Fields<Collider>& f) {
    f.Add("isTrigger", &Collider::isTrigger);
    f.Add("center", &Collider::center);
  }

  // The collider in the physics world; null while the component was never enabled.
  ColliderHandle Handle() const { return _handle; }
  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool trigger);
  RigidBody* AttachedRigidBody() const;
  // World pose of the shape (the object's pose plus the scaled centre offset).
  Pose WorldPose() const;
  // Rebuilds the world shape after a size field changed at run time.
  void RefreshShape();

  // The shape in world units for the object's current scale.
  virtual ColliderShape BuildShape(Vector3 lossyScale) const = 0;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class PhysicsScene;
  friend class RigidBody;
  ColliderHandle _handle;
};

class BoxCollider final : public Collider {
  ENGINE_OBJECT(BoxCollider, "Engine.BoxCollider", Collider)
 public:
  Vector3 size{1.0f, 1.0f, 1.0f};
  static void DeclareFields(Fields<BoxCollider>& f) { f.Add("size", &BoxCollider::size); }
  ColliderShape BuildShape(Vector3 lossyScale) const override;
};

class SphereCollider final : public Collider {
  ENGINE_OBJECT(SphereCollider, "Engine.SphereCollider", Collider)
 public:
  float radius = 0.5f;
  static void DeclareFields(Fields<SphereCollider>& f) { f.Add("radius", &SphereCollider::radius); }
  ColliderShape BuildShape(Vector3 lossyScale) const override;
};

// Axis along the object's local y.
class CapsuleCollider final : public Collider {
  ENGINE_OBJECT(CapsuleCollider, "Engine.CapsuleCollider", Collider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  static void DeclareFields(Fields<CapsuleCollider>& f) {
    f.Add("radius", &CapsuleCollider::radius);
    f.Add("height", &CapsuleCollider::height);
  }
  ColliderShape BuildShape(Vector3 lossyScale) const override;
};

// Static triangle soup in the object's local space (scale applied).
class MeshCollider final : public Collider {
  ENGINE_OBJECT(MeshCollider, "Engine.MeshCollider", Collider)
 public:
  std::vector<Vector3> vertices;
  std::vector<std::int32_t> triangles;
  static void DeclareFields(Fields<MeshCollider>& f) {
    f.Add("vertices", &MeshCollider::vertices);
    f.Add("triangles", &MeshCollider::triangles);
  }
  ColliderShape BuildShape(Vector3 lossyScale) const override;

 private:
  mutable std::vector<Vector3> _scaled;
  mutable std::vector<std::uint32_t> _indices;
};

}  // namespace Engine
