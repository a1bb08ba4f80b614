#pragma once
// A loaded template file. Its root object lives under an inactive holder in a hidden scene, keeping
// its own authored active flag: searches never find it, no hook of it ever runs, and clones of it
// (Instantiate) come out with the authored flag.

#include "platform/assets/asset.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace Engine {

class GameObjectTemplate final : public Asset {
  ENGINE_OBJECT(GameObjectTemplate, "Engine.GameObjectTemplate", Asset)
 public:
  // The template's root object; null once the template is released.
  GameObject* Root() const { return _root.Get(); }

 private:
  friend class AssetStore;
  Ref<GameObject> _root;
};

}  // namespace Engine
