#pragma once
// Data assets with one static instance per type and an encrypted save to and load from a file.
//
//   class Tuning : public SingletonAsset<Tuning> {
//     ENGINE_OBJECT(Tuning, "Mossbank.Galeway.Tuning", SingletonAsset<Tuning>)
//    public:
//     std::int32_t lives = 3;
//   };
//   // Next to Tuning, found by argument lookup: what is stored, and how a fresh asset is filled.
//   Engine::BinaryObject ToBinaryObject(const Tuning& asset);
//   bool FromBinaryObject(const Engine::BinaryObject& object, Tuning& asset);
//
//   Tuning::Instance()->Write(dir, "tuning.sav");
//   std::unique_ptr<Tuning> read = Tuning::Read(dir, "tuning.sav");   // null when unreadable
//   Tuning::Instance(std::move(read));
//
// Assets made here (by LazyInstance, or handed over as unique_ptr) belong to the current runtime
// and go with it.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "kit/core/save/read_write_utility.h"
#include "platform/assets/asset.h"
#include "platform/core/ref.h"
#include "platform/core/runtime.h"
#include "platform/serialization/binary_object.h"

namespace Tellwick::Kit::Core {

namespace singleton_asset_detail {

// What the save utility stores and reads back: the asset being written, or a fresh one being read.
template <class T>
struct AssetRecord {
  const T* written = nullptr;
  std::unique_ptr<T> read;
};

template <class T>
Engine::BinaryObject ToBinaryObject(const AssetRecord<T>& record) {
  return ToBinaryObject(record.written ? *record.written : *record.read);
}

template <class T>
bool FromBinaryObject(const Engine::BinaryObject& object, std::optional<AssetRecord<T>>& out) {
  auto asset = std::make_unique<T>();
  if (!FromBinaryObject(object, *asset)) return false;
  out.emplace();
  out->read = std::move(asset);
  return true;
}

// In-memory assets owned on behalf of SingletonAsset, released with the runtime. A destroyed one is
// freed by a later Adopt once its frame has passed, so pointers to it stay valid to the end of the
// frame, like those to any engine object.
class OwnedAssets final : public Engine::RuntimeService {
 public:
  void Adopt(std::unique_ptr<Engine::Asset> asset) {
    const std::int64_t frame = Engine::Runtime::Current().Time().frameCount;
    std::erase_if(_assets, [frame](Owned& owned) {
      if (owned.asset->IsAlive()) return false;
      if (owned.seenDeadInFrame < 0) owned.seenDeadInFrame = frame;
      return frame > owned.seenDeadInFrame;
    });
    _assets.push_back({std::move(asset), -1});
  }

 private:
  struct Owned {
    std::unique_ptr<Engine::Asset> asset;
    std::int64_t seenDeadInFrame;
  };
  std::vector<Owned> _assets;
};

}  // namespace singleton_asset_detail

template <class T>
class SingletonAsset : public Engine::Asset {
  ENGINE_OBJECT(SingletonAsset, "Tellwick.Kit.Core.SingletonAsset<T>", Engine::Asset)
 public:
  // The stored instance; a missing or destroyed one is first replaced with LazyInstance.
  static T* Instance() {
    if (!instance) return LazyInstance();
    return instance.Get();
  }
  // Stores value (owned by its caller, e.g. the asset store). The previous instance is destroyed
  // when it is alive and differs from value.
  static void Instance(T* value) {
    T* previous = instance.Get();
    if (previous && previous != value) Engine::Destroy(previous);
    instance = value;
  }
  // Stores value and keeps it for the life of the runtime (or until it is replaced).
  static void Instance(std::unique_ptr<T> value) {
    T* raw = value.get();
    if (value) Owned().Adopt(std::move(value));
    Instance(raw);
  }
  // The stored instance, or a new empty in-memory asset stored in its place.
  static T* LazyInstance() {
    if (!instance) {
      auto created = std::make_unique<T>();
      instance = created.get();
      Owned().Adopt(std::move(created));
    }
    return instance.Get();
  }

  // Stores this asset encrypted at the path joined from the pieces; failures are logged.
  template <PathPiece... Paths>
  void Write(const Paths&... paths) const {
    singleton_asset_detail::AssetRecord<T> record;
    record.written = static_cast<const T*>(this);
    ReadWriteUtility::WriteEncrypt(record, paths...);
  }
  // A fresh asset read and decrypted from the path joined from the pieces; null (logged) when the
  // file is missing or unreadable.
  template <PathPiece... Paths>
  static std::unique_ptr<T> Read(const Paths&... paths) {
    std::optional<singleton_asset_detail::AssetRecord<T>> record =
        ReadWriteUtility::ReadDecrypt<singleton_asset_detail::AssetRecord<T>>(paths...);
    if (!record) return nullptr;
    return std::move(record->read);
  }

 private:
  static singleton_asset_detail::OwnedAssets& Owned() {
    return Engine::Runtime::Current().Service<singleton_asset_detail::OwnedAssets>();
  }

  static inline Engine::Ref<T> instance;
};

}  // namespace Tellwick::Kit::Core
