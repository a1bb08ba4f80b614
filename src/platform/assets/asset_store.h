#pragma once
// Assets by address. An address is a path under the store's root folder with '/' separators
// ("levels/level_01.json") or an alias from the root's optional catalogue.json:
//
//   { "aliases": { "Level 1": "levels/level_01.json" },
//     "folders": { "Track Sections": ["track/sections/*.json"], "Sounds": "audio" } }
//
// Addresses compare by their text once aliases are resolved. A loaded asset is cached and shared
// (the same address gives the same object) with a count: every Load and every completed LoadAsync
// takes one, Release gives one back, and the asset is destroyed when none is left. References from
// loaded files ({"asset": ..}) take a count too and keep their asset for the life of the store.
//
// What a file becomes depends on the requested type: TextAsset gives the raw contents,
// SceneObjectTemplate a template built from a one-object scene file, any other Asset type a data asset
// read from { "type", "name", "guid", "fields" } (the "type" may be omitted when the requested type is
// concrete). Asset itself accepts whatever the file is. A file whose name ends with an importer's
// extension becomes that importer's asset when its type is requested (or Asset itself).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/assets/asset_load_operation.h"
#include "platform/assets/scene_object_template.h"
#include "platform/assets/text_asset.h"
#include "platform/core/ref.h"
#include "platform/reflection/field_writer.h"
#include "platform/reflection/load_error.h"
#include "platform/reflection/object_tree_builder.h"

namespace Engine {

class Scene;
class Transform;
class TypeInfo;
struct AssetCatalogue;

class AssetStore {
 public:
  // Builds an asset from a file's bytes; null with error set when the bytes do not make one.
  using Importer = std::unique_ptr<Asset> (*)(const std::string& path, const std::string& bytes,
                                              std::string& error);

  static constexpr std::string_view kDefaultRoot = "assets";
  static constexpr std::string_view kCatalogueFile = "catalogue.json";

  // A store reading from root. It is the current store from now until it is destroyed (stores are
  // destroyed in the reverse order of their construction).
  explicit AssetStore(std::string root = std::string(kDefaultRoot));
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  // The newest live store; when there is none, a process-wide store reading from "assets".
  static AssetStore& Current();

  // For every store: files ending with extension (".glb", in any case) requested as type, a type it
  // derives from or Asset are built by importer. Registering the same pair again replaces the importer.
  static void RegisterImporter(const TypeInfo& type, std::string extension, Importer importer);

  const std::string& Root() const { return _root; }
  // Changes the folder files are read from; the catalogue is read again. Loaded assets stay cached.
  void SetRoot(std::string root);

  // The path under the root an address stands for: an alias is replaced by its path, '\' becomes '/',
  // "." and empty segments are dropped. False (error set) for an empty address, an absolute path or
  // one that climbs out of the root with "..".
  bool Resolve(std::string_view address, std::string& path, std::string* error = nullptr) const;
  bool Exists(std::string_view address) const;
  // A file's contents by address, read now and not cached.
  bool ReadText(std::string_view address, std::string& text, std::string* error = nullptr) const;

  // Loads now, or returns the cached asset; takes one count. Null, with an error that names the
  // address logged, when the file is missing, does not load, or is not a T. Problems inside a file
  // that still loads are logged (and appended to errors when given).
  template <class T>
  requires std::is_base_of_v<Asset, T> T* Load(std::string_view address,
                                               std::vector<LoadError>* errors = nullptr) {
    return static_cast<T*>(Load(address, T::StaticType(), errors));
  }
  Asset* Load(std::string_view address, const TypeInfo& type, std::vector<LoadError>* errors = nullptr);

  // Starts a load that completes over the following frames (driven at the end of each frame).
  template <class T>
  requires std::is_base_of_v<Asset, T> std::shared_ptr<AssetLoadOperation> LoadAsync(
      std::string_view address) {
    return LoadAsync(address, T::StaticType());
  }
  std::shared_ptr<AssetLoadOperation> LoadAsync(std::string_view address, const TypeInfo& type);

  // Gives back one count; the last one destroys the asset (a template's objects at the end of the
  // frame). A warning for an asset the store does not hold.
  void Release(const Asset* asset);
  // Destroys every asset, whatever its count.
  void ReleaseAll();
  // Counts held on a loaded asset; 0 when the store does not hold it.
  int ReferenceCount(const Asset* asset) const;
  // The loaded asset at an address, without taking a count; null when it is not loaded.
  Asset* Find(std::string_view address) const;

  // Addresses listed by a catalogue folder (patterns with '*', '?' and '**' expand to the files that
  // match; a folder path gives every file below it), or, for a name the catalogue lacks, every file
  // below that directory of the root. Sorted, without duplicates; empty when nothing matches.
  std::vector<std::string> Addresses(std::string_view catalogueFolder) const;

  // The address of a loaded asset or of the template whose root object this is; empty otherwise.
  std::string AddressOf(const Object& object) const;

  // Contexts that resolve {"asset": ..} references and "template" entries through this store.
  ObjectTreeContext TreeContext(Scene* scene, Transform* parent = nullptr);
  ReadContext FieldContext(std::string file);
  WriteContext WritingContext() const;

 private:
  friend class AssetLoadOperation;
  struct Entry;
  enum class Kind : std::uint8_t { Text, Template, Data };

  struct DefaultTag {};
  AssetStore(std::string root, DefaultTag);

  Entry* FindEntry(const std::string& path) const;
  Entry* FindEntry(const Asset* asset) const;
  // Takes a count on the cached asset at path, or builds it; text is the file's contents when
  // already read.
  Asset* LoadResolved(const std::string& path, const TypeInfo& type, const std::string* text,
                      std::vector<LoadError>& errors, std::string& error);
  std::unique_ptr<Asset> Build(const std::string& path, const TypeInfo& type, const std::string& text,
                               std::vector<LoadError>& errors, std::string& error, Kind& kind);
  std::unique_ptr<Asset> BuildTemplate(const std::string& path, const std::string& text,
                                       std::vector<LoadError>& errors, std::string& error);
  std::unique_ptr<Asset> BuildData(const std::string& path, const TypeInfo& type, const std::string& text,
                                   std::vector<LoadError>& errors, std::string& error);
  const SceneObject* LoadTemplateRoot(std::string_view address, std::string& error);
  Object* ResolveAssetReference(std::string_view address, const TypeInfo& target, std::string& error);
  bool IsStale(const Entry& entry) const;
  void Destroy(std::size_t index);
  void Bury(std::unique_ptr<Asset> asset);
  Transform* TemplateHolder();
  const AssetCatalogue& Catalogue() const;
  std::string FullPath(const std::string& path) const;

  void Advance(AssetLoadOperation& operation);
  void Finish(AssetLoadOperation& operation, Asset* result, std::string error);
  void SchedulePump();
  void Pump();

  std::string _root;
  std::vector<std::unique_ptr<Entry>> _entries;
  std::vector<std::string> _loading;  // paths being built now, to stop reference cycles
  std::vector<std::unique_ptr<Asset>> _graveyard;
  std::vector<std::shared_ptr<AssetLoadOperation>> _pending;
  // Set while end-of-frame work is queued in a runtime; they expire with that runtime, so work queued
  // in a runtime that went away before running it is queued again in the next.
  std::weak_ptr<int> _pumpQueuedIn;
  std::weak_ptr<int> _burialQueuedIn;
  Ref<SceneObject> _holder;
  mutable std::unique_ptr<AssetCatalogue> _catalogue;
  std::shared_ptr<AssetStore*> _self;  // operations and queued actions hold it weakly
  bool _registered = false;
};

}  // namespace Engine
