#pragma once
// Position, rotation and scale in a parent-child hierarchy. Every scene object has exactly one.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace Engine {

class Transform final : public Component {
  ENGINE_OBJECT(Transform, "Engine.Transform", Component)
 public:
  Transform* GetParent() const { return _parent; }
  // Re-parents; keeps the world pose when worldPositionStays, else keeps the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& GetChildren() const { return _children; }
  int GetChildCount() const { return static_cast<int>(_children.size()); }
  // Makes room for count children, so attaching them later allocates nothing.
  void ReserveChildren(int count) { _children.reserve(static_cast<std::size_t>(count)); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* GetRoot();
  bool IsChildOf(const Transform* ancestor) const;
  // Depth-first search below this transform (not itself) for an object with this name.
  Transform* FindDeep(std::string_view name) const;
  // A direct child by name, or a "a/b/c" path of children.
  Transform* Find(std::string_view path) const;

  Vector3 GetLocalPosition() const { return _localPosition; }
  Quaternion GetLocalRotation() const { return _localRotation; }
  Vector3 GetLocalScale() const { return _localScale; }
  void SetLocalPosition(Vector3 position);
  void SetLocalRotation(Quaternion rotation);
  void SetLocalScale(Vector3 scale);
  void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

  Vector3 GetPosition() const;
  Quaternion GetRotation() const;
  Vector3 GetWorldScale() const;
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
  void SetEulerAngles(Vector3 angles) { SetRotation(Quaternion::Euler(angles)); }

  Vector3 GetForward() const { return GetRotation() * Vector3::Forward; }
  Vector3 GetUp() const { return GetRotation() * Vector3::Up; }
  Vector3 GetRight() const { return GetRotation() * Vector3::Right; }
  void SetForward(Vector3 forward);

  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 point) const;
  Vector3 InverseTransformPoint(Vector3 point) const;
  Vector3 TransformDirection(Vector3 direction) const;
  Vector3 InverseTransformDirection(Vector3 direction) const;
  Vector3 TransformVector(Vector3 vector) const;
  void Translate(Vector3 translation, bool worldSpace = false);
  void Rotate(Vector3 eulerAngles, bool worldSpace = false);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up);

  // Changes on every pose change of this transform or an ancestor.
  std::uint32_t PoseVersion() const;

  // Watched transforms report their pose changes (their own or an ancestor's) once until the
  // watcher clears the mark; physics uses this to move colliders without scanning them all.
  using PoseWatcher = void (*)(Transform* changed, void* context);
  static void SetPoseWatcher(PoseWatcher watcher, void* context);
  void SetWatched(bool watched);
  bool IsWatched() const { return _watched; }
  void ClearPoseChangedMark() { _poseChangedMark = false; }

 private:
  friend class SceneObject;
  friend class Runtime;
  void DetachFromParent();
  void MarkPoseChanged();
  void RefreshWorldPose() const;

  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition{};
  Quaternion _localRotation = Quaternion::Identity;
  Vector3 _localScale{1.0f, 1.0f, 1.0f};
  // The world pose as last derived from the parent chain; stale after any pose change here or above,
  // so a deep chain is walked once per change, not on every read.
  mutable Vector3 _worldPosition{};
  mutable Quaternion _worldRotation = Quaternion::Identity;
  mutable Vector3 _worldScale{1.0f, 1.0f, 1.0f};
  mutable bool _worldStale = true;
  std::uint32_t _poseVersion = 0;
  bool _watched = false;
  bool _poseChangedMark = false;
};

}  // namespace Engine
