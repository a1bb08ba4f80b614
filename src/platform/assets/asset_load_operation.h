#pragma once
// A running asynchronous asset load, advanced at the end of frames: never inside the call that
// starts it; a file still to be read is read at the end of the frame the load started in (progress
// 0.5) and built at the end of the next (done); an asset loaded already is handed out at the end of
// the first. WaitForCompletion finishes it at once.

#include <memory>
#include <string>

#include "platform/assets/asset.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"

namespace Engine {

class AssetStore;
class TypeInfo;

class AssetLoadOperation {
 public:
  AssetLoadOperation(const AssetLoadOperation&) = delete;
  AssetLoadOperation& operator=(const AssetLoadOperation&) = delete;

  const std::string& Address() const { return _address; }
  // 0 when started, 1 when done.
  float Progress() const { return _progress; }
  bool IsDone() const { return _done; }
  // The loaded asset once done, or null when the load failed. The caller owns one count of it:
  // give it back with AssetStore::Release.
  Asset* Result() const { return _result.Get(); }
  template <class T>
  T* ResultAs() const {
    Asset* asset = Result();
    return asset && asset->GetType().IsA(T::StaticType()) ? static_cast<T*>(asset) : nullptr;
  }
  // Why the load failed; empty on success.
  const std::string& Error() const { return _error; }
  // Finishes the load now (raising completed if that had not happened yet) and returns the result.
  Asset* WaitForCompletion();

  // Raised once, when the operation becomes done (successfully or not).
  Event<AssetLoadOperation&> completed;

 private:
  friend class AssetStore;
  AssetLoadOperation() = default;

  std::weak_ptr<AssetStore*> _store;  // empty once the store is gone
  std::string _address;
  std::string _path;  // the address resolved
  std::string _text;  // the file, once read
  const TypeInfo* _type = nullptr;
  int _stage = 0;
  bool _done = false;
  float _progress = 0.0f;
  Ref<Asset> _result;
  std::string _error;
};

}  // namespace Engine
