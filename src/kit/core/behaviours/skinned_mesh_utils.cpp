/*
 * Copies the bone layout of a template mesh onto this object's mesh, swapping each bone for the
 * same-named one under the current parent.
 */
#include "kit/core/behaviours/skinned_mesh_utils.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "kit/core/utils/utils.h"

namespace Tellwick::Kit::Core {

Engine::SkinnedMeshRenderer* SkinnedMeshUtils::smr() {
  if (!_smr) _smr = GetComponent<Engine::SkinnedMeshRenderer>();
  return _smr.Get();
}

void SkinnedMeshUtils::SetBones() {
  // An originalSmr already set wins over the template, which is consulted only to fill it.
  if (!originalSmr)
    if (Engine::SceneObject* source = template_.Get())
      originalSmr = source->GetComponent<Engine::SkinnedMeshRenderer>();
  const Engine::SkinnedMeshRenderer* original = originalSmr.Get();
  Engine::SkinnedMeshRenderer* mesh = smr();
  if (!original || !mesh) return;
  Engine::Transform* root = GetTransform()->GetParent();
  const auto find = [root](const Engine::Transform* named) -> Engine::Transform* {
    return root && named ? Utils::FindRec(root, named->GetSceneObject()->GetName()) : nullptr;
  };
  mesh->rootBone = find(original->rootBone.Get());
  // Slots keep the original's order because skin weights refer to bones by index; a name not found
  // leaves its slot empty instead of shifting the rest.
  std::vector<Engine::Ref<Engine::Transform>> bones(original->bones.size());
  for (std::size_t i = 0; i < bones.size(); ++i) bones[i] = find(original->bones[i].Get());
  mesh->bones = std::move(bones);
}

}  // namespace Tellwick::Kit::Core
