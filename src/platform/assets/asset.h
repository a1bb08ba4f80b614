#pragma once
// Base of every loadable asset: templates, text assets and typed data assets. A data asset type
// derives from Asset, declares its fields and is registered by its module's registration function so
// files can name it:  { "type": "Mossbank.Galeway.LevelAsset", "name": "..", "guid": "..", "fields": { } }

#include <string>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/type_info.h"

namespace Engine {

class Asset : public Object {
  ENGINE_OBJECT(Asset, "Engine.Asset", Object)
 public:
  // The address the store loaded it from, resolved to a path under the store's root ("levels/a.json");
  // empty for an asset made in code.
  const std::string& Address() const { return _address; }
  // The file's top-level "guid" text, empty when it has none.
  const std::string& GuidText() const { return _guid; }

  // Runs once after the store has assigned every field, before the asset is handed out.
  virtual void OnLoaded() {}

 protected:
  // From OnLoaded, for an asset whose fields read but whose content is unusable (a file it names is
  // missing or damaged): the store hands out nothing and reports the reason.
  void FailLoad(std::string reason) { _loadFailure = std::move(reason); }

 private:
  friend class AssetStore;
  void MarkReleased() { MarkDestroyed(); }

  std::string _address;
  std::string _guid;
  std::string _loadFailure;
};

}  // namespace Engine
