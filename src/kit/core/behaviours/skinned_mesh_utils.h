#pragma once
// Re-binds this object's skinned mesh to the skeleton of its new parent: the root bone and every bone
// become the first descendants of the parent, depth first, named like the template mesh's. A name no
// descendant carries leaves its bone empty; without both meshes nothing is re-bound.

#include "kit/core/init/initialized_behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/rendering/skinned_mesh_renderer.h"

namespace Tellwick::Kit::Core {

class SkinnedMeshUtils : public InitializedBehaviour {
  ENGINE_OBJECT(SkinnedMeshUtils, "Tellwick.Kit.Core.SkinnedMeshUtils", InitializedBehaviour)
 public:
  static void DeclareFields(Engine::Fields<SkinnedMeshUtils>& f) {
    f.Add("template", &SkinnedMeshUtils::template_);
    f.Add("smr", &SkinnedMeshUtils::_smr);
    f.Add("originalSmr", &SkinnedMeshUtils::originalSmr);
  }

  Engine::Ref<Engine::SceneObject> template_;
  Engine::Ref<Engine::SkinnedMeshRenderer> originalSmr;

  // This object's skinned mesh, fetched on first use.
  Engine::SkinnedMeshRenderer* smr();
  void SetBones();

 protected:
  void Initialization() override { SetBones(); }

 private:
  Engine::Ref<Engine::SkinnedMeshRenderer> _smr;
};

}  // namespace Tellwick::Kit::Core
