/*
 * Keeps the transform tree and its poses. Local position, rotation and scale are what is stored;
 * world values of a child are a cache filled on read. Setters change the local values and call
 * MarkPoseChanged, which marks the subtree stale, and the getters then refresh through the parent
 * chain as far as needed. World-space setters first convert into the parent's space. The pose
 * counter and the single watcher are shared by all transforms.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace Engine {
namespace {
// One counter for all transforms, so each pose change gets its own version number until the 32
// bits wrap.
std::uint32_t g_poseCounter = 0;
Transform::PoseWatcher g_watcher = nullptr;
void* g_watcherContext = nullptr;
}  // namespace

void Transform::SetPoseWatcher(PoseWatcher watcher, void* context) {
  g_watcher = watcher;
  g_watcherContext = context;
}

void Transform::SetWatched(bool watched) {
  _watched = watched;
  // Clearing the mark lets the next pose change reach the watcher, whatever was reported before.
  _poseChangedMark = false;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < GetChildCount() ? _children[static_cast<std::size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
  // Roots have no parent list, so their order is the one in the scene. Without a scene, or when
  // not listed there, the index is 0.
  if (!_parent) {
    Scene* scene = GetSceneObject()->GetScene();
    if (!scene) return 0;
    const auto& roots = scene->Roots();
    auto it = std::find(roots.begin(), roots.end(), GetSceneObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  const auto& siblings = _parent->_children;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) {
    Scene* scene = GetSceneObject()->GetScene();
    if (!scene) return;
    auto& roots = scene->_roots;
    auto it = std::find(roots.begin(), roots.end(), GetSceneObject());
    if (it == roots.end()) return;
    roots.erase(it);
    // Clamped after the erase, so the index counts positions in the shortened list and is the
    // final one. With A B C D, moving A to 2 gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, GetSceneObject());
    return;
  }
  auto& siblings = _parent->_children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

// Far beyond a real child count; the clamp turns it into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::GetRoot() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

// The walk starts at this transform, so it counts as a child of itself. A null ancestor gives
// false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == ancestor) return true;
  return false;
}

// Each child's whole subtree is searched before the next sibling, so a deep match under the first
// child wins over a direct second child. This transform's own name is not tested.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* child : _children) {
    if (child->GetSceneObject()->GetName() == name) return child;
    if (Transform* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

// Walks one direct child per path piece: "a/b" takes child a, then its child b. An empty path
// returns this transform. The first sibling with a matching name is taken without going back, so
// if only a second "a" holds "b", the result is null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    auto slash = path.find('/');
    auto piece = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->_children)
      if (child->GetSceneObject()->GetName() == piece) {
        next = child;
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// Only unlinks the two transforms. The scene's root list, the stale flag and the activity are left
// to the caller.
void Transform::DetachFromParent() {
  if (_parent) {
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // Read before anything is unlinked, because these getters go through the old parent.
  Vector3 worldPosition = GetPosition();
  Quaternion worldRotation = GetRotation();
  Vector3 worldScale = GetWorldScale();
  SceneObject* object = GetSceneObject();
  auto& runtime = Runtime::Current();
  // A root leaves the root list while its _scene still names the old scene.
  if (!_parent) runtime.SetRoot(object, false);
  DetachFromParent();
  _worldStale = true;
  if (parent) {
    _parent = parent;
    parent->_children.push_back(this);
    SceneObject* parentObject = parent->GetSceneObject();
    if (object->_scene != parentObject->_scene) {
      // Children live in their parent's scene. Recursive, so moving a subtree between scenes (the
      // crown onto a new leader) allocates nothing.
      auto moveToScene = [scene = parentObject->_scene](auto& self, Transform* t) -> void {
        t->GetSceneObject()->_scene = scene;
        for (Transform* c : t->_children) self(self, c);
      };
      moveToScene(moveToScene, this);
    }
  } else {
    runtime.SetRoot(object, true);
  }
  if (worldPositionStays) {
    Vector3 parentScale = parent ? parent->GetWorldScale() : Vector3::One;
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    // World scale is the per-axis product of parent and local scale, so dividing restores it:
    // world 2 under a parent of 4 gives local 0.5. An axis where the parent is 0 gets 0.
    // SetPositionAndRotation then marks the pose changed for the scale as well.
    _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)};
    SetPositionAndRotation(worldPosition, worldRotation);
  } else {
    MarkPoseChanged();
  }
  // Activity follows the new parent.
  bool parentActive = !parent || parent->GetSceneObject()->IsActiveInHierarchy();
  // Done last, so activation hooks see the finished tree and pose. An active object moved under an
  // inactive parent is switched off here, though its own flag stays true.
  bool shouldBeActive = parentActive && object->IsActiveSelf();
  if (shouldBeActive != object->IsActiveInHierarchy()) runtime.RunActivation(object);
}

void Transform::MarkPoseChanged() {
  std::uint32_t version = ++g_poseCounter;
  _poseVersion = version;
  _worldStale = true;
  // The mark limits a watched transform to one report until it is cleared. The watcher is called
  // before the children below are marked, so reading their world poses from it may still give old
  // values.
  if (_watched && !_poseChangedMark && g_watcher) {
    _poseChangedMark = true;
    g_watcher(this, g_watcherContext);
  }
  // Goes down even where the cache is already stale, since every descendant needs a new version
  // and its own report. The cost grows with the size of the subtree.
  for (Transform* child : _children) child->MarkPoseChanged();
}

std::uint32_t Transform::PoseVersion() const { return _poseVersion; }

void Transform::SetLocalPosition(Vector3 position) {
  _localPosition = position;
  MarkPoseChanged();
}
void Transform::SetLocalRotation(Quaternion rotation) {
  // Normalizing stops rounding errors from building up over repeated products, such as many Rotate
  // calls.
  _localRotation = rotation.Normalized();
  MarkPoseChanged();
}
void Transform::SetLocalScale(Vector3 scale) {
  _localScale = scale;
  MarkPoseChanged();
}
void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
  _localPosition = position;
  _localRotation = rotation.Normalized();
  MarkPoseChanged();
}

// Needs a parent; the getters return local values for roots before coming here. Asking the parent
// refreshes it first if it is stale. With an unrotated parent at x = 10 and scale 2, local x = 1
// becomes world x = 12.
void Transform::RefreshWorldPose() const {
  _worldRotation = _parent->GetRotation() * _localRotation;
  _worldScale = Vector3::Scale(_parent->GetWorldScale(), _localScale);
  _worldPosition = _parent->TransformPoint(_localPosition);
  _worldStale = false;
}

Vector3 Transform::GetPosition() const {
  if (!_parent) return _localPosition;
  if (_worldStale) RefreshWorldPose();
  return _worldPosition;
}

Quaternion Transform::GetRotation() const {
  if (!_parent) return _localRotation;
  if (_worldStale) RefreshWorldPose();
  return _worldRotation;
}

Vector3 Transform::GetWorldScale() const {
  if (!_parent) return _localScale;
  if (_worldStale) RefreshWorldPose();
  return _worldScale;
}

void Transform::SetPosition(Vector3 position) {
  _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
  MarkPoseChanged();
}

void Transform::SetRotation(Quaternion rotation) {
  // World rotation is parent * local, so the parent's inverse has to be multiplied on the left.
  _localRotation = (_parent ? Quaternion::Inverse(_parent->GetRotation()) * rotation : rotation).Normalized();
  MarkPoseChanged();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
  _localRotation = (_parent ? Quaternion::Inverse(_parent->GetRotation()) * rotation : rotation).Normalized();
  MarkPoseChanged();
}

void Transform::SetForward(Vector3 forward) { SetRotation(Quaternion::LookRotation(forward, Vector3::Up)); }

// Multiplied up the chain on each call, without the cached world values. Under a rotated child of
// an unevenly scaled parent the product contains shear, which the per-axis world scale used by
// TransformPoint can't express.
Matrix4x4 Transform::LocalToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
  return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

Vector3 Transform::TransformPoint(Vector3 point) const {
  return GetPosition() + GetRotation() * Vector3::Scale(GetWorldScale(), point);
}

// Undoes TransformPoint in reverse order: position, rotation, then scale. An axis with scale 0
// gives 0, so its coordinate can't be recovered.
Vector3 Transform::InverseTransformPoint(Vector3 point) const {
  Vector3 scale = GetWorldScale();
  Vector3 local = Quaternion::Inverse(GetRotation()) * (point - GetPosition());
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(local.x, scale.x), safeDiv(local.y, scale.y), safeDiv(local.z, scale.z)};
}

// Directions are only rotated and keep their length; TransformVector below also applies scale, but
// not position.
Vector3 Transform::TransformDirection(Vector3 direction) const { return GetRotation() * direction; }
Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
  return Quaternion::Inverse(GetRotation()) * direction;
}
Vector3 Transform::TransformVector(Vector3 vector) const {
  return GetRotation() * Vector3::Scale(GetWorldScale(), vector);
}

void Transform::Translate(Vector3 translation, bool worldSpace) {
  // A local translation is turned but not scaled, so its length is in world units either way.
  SetPosition(GetPosition() + (worldSpace ? translation : TransformDirection(translation)));
}

void Transform::Rotate(Vector3 eulerAngles, bool worldSpace) {
  Quaternion delta = Quaternion::Euler(eulerAngles);
  if (worldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    SetRotation(delta * GetRotation());
  } else {
    SetLocalRotation(_localRotation * delta);
  }
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 direction = worldPosition - GetPosition();
  // When the target is at this position there is no direction to face, and the rotation stays as
  // it is.
  if (direction.SqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(direction, worldUp));
}

}  // namespace Engine
