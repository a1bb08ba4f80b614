/*
 * Points a skinned mesh at bones found by name under this object's parent, using another mesh as
 * the list of names. Initialization calls SetBones, so the object must already sit under its new
 * parent by then; a later move needs another call.
 */
#include "kit/core/behaviours/mossbank/skinned_mesh_utils.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Mossbank::Kit::Core {

Engine::SkinnedMeshRenderer* SkinnedMeshUtils::smr() {
  if (!_smr) _smr = GetComponent<Engine::SkinnedMeshRenderer>();
  return _smr.Get();
}

Engine::Transform* SkinnedMeshUtils::FindRec(const Engine::Transform* parent, std::string_view name) {
  // A child's whole subtree is searched before its next sibling: with children A and B, where A
  // holds a B of its own, the inner B is returned.
  for (int i = 0; i < parent->GetChildCount(); ++i) {
    Engine::Transform* child = parent->GetChild(i);
    if (child->GetSceneObject()->GetName() == name) return child;
    if (Engine::Transform* found = FindRec(child, name)) return found;
  }
  return nullptr;
}

void SkinnedMeshUtils::SetBones() {
  if (!originalSmr)
    if (Engine::SceneObject* source = template_.Get())
      originalSmr = source->GetComponent<Engine::SkinnedMeshRenderer>();
  const Engine::SkinnedMeshRenderer* original = originalSmr.Get();
  Engine::SkinnedMeshRenderer* mesh = smr();
  if (!original || !mesh) return;
  const Engine::Transform* root = GetTransform()->GetParent();
  const auto find = [root](const Engine::Transform* named) -> Engine::Transform* {
    return root && named ? FindRec(root, named->GetSceneObject()->GetName()) : nullptr;
  };
  mesh->rootBone = find(original->rootBone.Get());
  std::vector<Engine::Ref<Engine::Transform>> bones(original->bones.size());
  for (std::size_t i = 0; i < bones.size(); ++i) bones[i] = find(original->bones[i].Get());
  mesh->bones = std::move(bones);
}

}  // namespace Mossbank::Kit::Core
