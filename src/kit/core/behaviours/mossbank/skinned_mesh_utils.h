#pragma once
// The newer kit's skinned-mesh re-binder, behaving exactly like the older kit's with a search of its
// own: see kit/core/behaviours/skinned_mesh_utils.h.

#include <string_view>

#include "kit/core/init/mossbank/initialized_behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/rendering/skinned_mesh_renderer.h"

namespace Mossbank::Kit::Core {

class SkinnedMeshUtils : public InitializedBehaviour {
  ENGINE_OBJECT(SkinnedMeshUtils, "Mossbank.Kit.Core.SkinnedMeshUtils", InitializedBehaviour)
 public:
  static void DeclareFields(Engine::Fields<SkinnedMeshUtils>& f) {
    f.Add("template", &SkinnedMeshUtils::template_);
    f.Add("smr", &SkinnedMeshUtils::_smr);
    f.Add("originalSmr", &SkinnedMeshUtils::originalSmr);
  }

  Engine::Ref<Engine::SceneObject> template_;
  Engine::Ref<Engine::SkinnedMeshRenderer> originalSmr;

  Engine::SkinnedMeshRenderer* smr();
  void SetBones();
  // First descendant of parent named exactly name, depth first, children in order; parent itself is
  // never a match.
  static Engine::Transform* FindRec(const Engine::Transform* parent, std::string_view name);

 protected:
  void Initialization() override { SetBones(); }

 private:
  Engine::Ref<Engine::SkinnedMeshRenderer> _smr;
};

}  // namespace Mossbank::Kit::Core
