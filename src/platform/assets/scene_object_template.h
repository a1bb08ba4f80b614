#pragma once
// A loaded template file. Its root object lives under an inactive holder in a hidden scene, keeping
// its own authored active flag: searches never find it, no hook of it ever runs, and clones of it
// (Clone) come out with the authored flag.

#include "platform/assets/asset.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace Engine {

class SceneObjectTemplate final : public Asset {
  ENGINE_OBJECT(SceneObjectTemplate, "Engine.SceneObjectTemplate", Asset)
 public:
  // The template's root object; null once the template is released.
  SceneObject* Root() const { return _root.Get(); }

 private:
  friend class AssetStore;
  Ref<SceneObject> _root;
};

}  // namespace Engine
