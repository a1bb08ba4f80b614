// The asset store. Sections: current store; addresses and files; loading and the cache; building
// each kind of asset; references from files; release; catalogue; asynchronous loads.

#include "platform/assets/asset_store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/asset_catalogue.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/reflection/object_tree.h"

namespace Engine {

// One cached asset, owned here and keyed by its resolved path. count is the number of loads handed
// out and not yet released; the asset is destroyed when it reaches zero.
struct AssetStore::Entry {
  std::string path;
  std::unique_ptr<Asset> asset;
  Kind kind = Kind::Data;
  int count = 0;
};

namespace {

// Works as a stack: the store registered last is the current one, and destroying it brings back
// the one before.
std::vector<AssetStore*>& Stores() {
  static std::vector<AssetStore*> stores;
  return stores;
}

// File name without folders and without its last extension: "levels/a.json" gives "a", "a.b.json"
// gives "a.b", and a name with its one dot in front, such as ".json", stays whole.
std::string Stem(const std::string& path) {
  auto slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// One per runtime: marks the runtime a store queued end-of-frame work in.
struct FrameWorkToken final : RuntimeService {
  // The runtime's service owns the token and a store keeps a weak pointer to it, so the mark
  // expires together with the runtime.
  std::shared_ptr<int> token = std::make_shared<int>(0);
};

// True when the work was not queued in this runtime yet; marks it queued.
bool MarkQueued(Runtime& runtime, std::weak_ptr<int>& queuedIn) {
  const std::shared_ptr<int>& token = runtime.Service<FrameWorkToken>().token;
  // An expired or reset mark locks to null, which differs from the live token, so work is queued
  // again in a new runtime or after the previous batch has run.
  if (queuedIn.lock() == token) return false;
  queuedIn = token;
  return true;
}

bool EndsWithJson(const std::string& path) {
  return path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Current store

AssetStore::AssetStore(std::string root) : AssetStore(std::move(root), DefaultTag{}) {
  // Only this constructor registers the store. The delegated one leaves it out of the list, which
  // is how the fallback in Current avoids taking precedence over a store made explicitly.
  Stores().push_back(this);
  _registered = true;
}

AssetStore::AssetStore(std::string root, DefaultTag)
    : _root(std::move(root)), _self(std::make_shared<AssetStore*>(this)) {}

AssetStore::~AssetStore() {
  // Assets go first, while the store is still whole: destroying templates needs the runtime, and
  // each asset passes through the graveyard that is cleared further down.
  ReleaseAll();
  for (auto& operation : _pending)
    if (!operation->_done) operation->_error = "the asset store was destroyed";
  _pending.clear();
  // Expires the weak pointers held by queued end-of-frame work and by operations, so neither
  // reaches into a destroyed store.
  _self.reset();
  // The holder goes after the templates that were built beneath it.
  if (SceneObject* holder = _holder.Get())
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->DestroyImmediate(holder);
  _graveyard.clear();
  if (_registered) std::erase(Stores(), this);
}

AssetStore& AssetStore::Current() {
  if (!Stores().empty()) return *Stores().back();
  // Never destroyed: it may be first used before the object registry exists, and must not outlive it.
  static AssetStore* fallback = new AssetStore(std::string(kDefaultRoot), DefaultTag{});
  return *fallback;
}

void AssetStore::SetRoot(std::string root) {
  _root = std::move(root);
  // The catalogue belongs to the root folder; dropping it makes the next lookup read the file
  // under the new root.
  _catalogue.reset();
}

// ---------------------------------------------------------------------------------------------
// Addresses and files

bool AssetStore::Resolve(std::string_view address, std::string& path, std::string* error) const {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  if (address.empty()) return fail("the address is empty");
  std::string text(address);
  const auto& aliases = Catalogue().aliases;
  // An alias is replaced once; its target is not looked up as another alias. The checks below run
  // on the target, so an alias can't point outside the asset folder either.
  if (auto it = aliases.find(text); it != aliases.end()) text = it->second;
  std::replace(text.begin(), text.end(), '\\', '/');
  // Catches "/x" as well as a drive prefix such as "C:". Backslashes were turned into '/' just
  // before, so "\x" is refused too.
  if (text.front() == '/' || (text.size() > 1 && text[1] == ':'))
    return fail("'" + std::string(address) + "' is an absolute path, not an address under the asset folder");
  std::string normalized;
  std::size_t start = 0;
  // Rebuilds the path from its segments, so that different spellings share one cache key:
  // "levels//./a.json" becomes "levels/a.json". The <= admits the empty segment after a trailing
  // '/', which is then skipped.
  while (start <= text.size()) {
    std::size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    std::string_view segment(text.data() + start, end - start);
    // Any ".." is refused, even one that would stay inside the folder, such as "a/../b.json".
    if (segment == "..") return fail("'" + std::string(address) + "' leaves the asset folder");
    if (!segment.empty() && segment != ".") {
      if (!normalized.empty()) normalized += '/';
      normalized += segment;
    }
    start = end + 1;
  }
  if (normalized.empty()) return fail("'" + std::string(address) + "' names no file");
  path = std::move(normalized);
  return true;
}

std::string AssetStore::FullPath(const std::string& path) const {
  // An empty root leaves the path relative to the working directory.
  if (_root.empty()) return path;
  return _root.back() == '/' ? _root + path : _root + "/" + path;
}

bool AssetStore::Exists(std::string_view address) const {
  std::string path;
  std::error_code ec;
  // The error_code overload reports a file system failure as false instead of throwing.
  return Resolve(address, path) && std::filesystem::is_regular_file(FullPath(path), ec);
}

bool AssetStore::ReadText(std::string_view address, std::string& text, std::string* error) const {
  std::string path;
  if (!Resolve(address, path, error)) return false;
  std::string full = FullPath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) {
    if (error) *error = "there is no file '" + full + "'";
    return false;
  }
  // Binary mode keeps the bytes as they are, with no line-end conversion.
  std::ifstream file(full, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  // Inserting an empty buffer sets the fail bit on contents, not on file. Testing file therefore
  // lets an empty file through as empty text.
  if (!file) {
    if (error) *error = "the file '" + full + "' could not be read";
    return false;
  }
  text = std::move(contents).str();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Loading and the cache

AssetStore::Entry* AssetStore::FindEntry(const std::string& path) const {
  for (const auto& entry : _entries)
    if (entry->path == path) return entry.get();
  return nullptr;
}

AssetStore::Entry* AssetStore::FindEntry(const Asset* asset) const {
  for (const auto& entry : _entries)
    if (entry->asset.get() == asset) return entry.get();
  return nullptr;
}

bool AssetStore::IsStale(const Entry& entry) const {
  // A template whose objects went with their runtime has to be built again.
  return entry.kind == Kind::Template && !static_cast<const SceneObjectTemplate&>(*entry.asset).Root();
}

// Shared front end for synchronous loads: checks the type, resolves the address, then lets
// LoadResolved find or build the asset. A returned asset carries one count that the caller gives
// back with Release.
Asset* AssetStore::Load(std::string_view address, const TypeInfo& type, std::vector<LoadError>* errors) {
  std::vector<LoadError> local;
  std::vector<LoadError>& list = errors ? *errors : local;
  // The caller's list may already hold problems from earlier loads; remembering its size keeps
  // those from being logged again.
  std::size_t first = list.size();
  std::string path;
  std::string error;
  Asset* asset = nullptr;
  if (!type.IsA(Asset::StaticType())) {
    error = type.FullName() + " is not an asset type";
  } else if (Resolve(address, path, &error)) {
    asset = LoadResolved(path, type, nullptr, list, error);
  }
  LogLoadErrors(list, first);
  if (!asset) Log::Error("Asset '{0}' could not be loaded: {1}.", address, error);
  return asset;
}

// Returns the cached asset with one more count, or builds and caches it with a count of one. text
// is the file's content if the caller has read it already, as Advance does, or null to read it
// here. On failure it returns null, sets error and adds no entry.
Asset* AssetStore::LoadResolved(const std::string& path, const TypeInfo& type, const std::string* text,
                                std::vector<LoadError>& errors, std::string& error) {
  if (Entry* entry = FindEntry(path)) {
    if (IsStale(*entry)) {
      // The stale entry is removed and control falls through, so the template is built afresh from
      // its file.
      Destroy(static_cast<std::size_t>(
          std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.get() == entry; }) -
          _entries.begin()));
    } else if (!entry->asset->GetType().IsA(type)) {
      // A request for the wrong type takes no count, so the caller has nothing to release.
      error = "it is loaded as a " + entry->asset->GetType().FullName() + ", not a " + type.FullName();
      return nullptr;
    } else {
      ++entry->count;
      return entry->asset.get();
    }
  }
  // An asset enters the cache after it is built, so the lookup above can't see one still in
  // progress. If a.json refers to b.json and b.json back to a.json, the second request for a.json
  // stops here instead of recursing without end.
  if (std::find(_loading.begin(), _loading.end(), path) != _loading.end()) {
    error = "it refers to itself through its own references";
    return nullptr;
  }
  std::string read;
  if (!text) {
    if (!ReadText(path, read, &error)) return nullptr;
    text = &read;
  }
  // Building can load referenced assets through this same method, so _loading acts as a stack of
  // the paths now being built.
  _loading.push_back(path);
  Kind kind = Kind::Data;
  std::unique_ptr<Asset> asset = Build(path, type, *text, errors, error, kind);
  _loading.pop_back();
  if (!asset) return nullptr;
  asset->_address = path;
  Asset* raw = asset.get();
  auto entry = std::make_unique<Entry>();
  entry->path = path;
  entry->asset = std::move(asset);
  entry->kind = kind;
  entry->count = 1;
  // Added only now because nested loads may have appended their own entries meanwhile; an asset
  // thus follows the ones first loaded for it.
  _entries.push_back(std::move(entry));
  return raw;
}

// ---------------------------------------------------------------------------------------------
// Building each kind of asset

std::unique_ptr<Asset> AssetStore::Build(const std::string& path, const TypeInfo& type,
                                         const std::string& text, std::vector<LoadError>& errors,
                                         std::string& error, Kind& kind) {
  if (type.IsA(TextAsset::StaticType())) {
    kind = Kind::Text;
  } else if (type.IsA(SceneObjectTemplate::StaticType())) {
    kind = Kind::Template;
  } else if (&type != &Asset::StaticType()) {
    // A specific data type settles the kind without a look at the content; the file is then
    // checked against that type in BuildData.
    kind = Kind::Data;
  } else {
    // Any asset will do: a JSON file says what it is, anything else is text.
    kind = Kind::Text;
    if (EndsWithJson(path)) {
      // Parses without exceptions and allows comments. Malformed text gives a discarded value, for
      // which is_object is false, so the file stays a text asset. With both keys present,
      // "objects" wins over "type".
      auto json = nlohmann::json::parse(text, nullptr, false, true);
      if (json.is_object() && json.contains("objects"))
        kind = Kind::Template;
      else if (json.is_object() && json.contains("type"))
        kind = Kind::Data;
    }
  }
  switch (kind) {
    case Kind::Text: {
      auto asset = std::make_unique<TextAsset>();
      asset->SetText(text);
      asset->SetName(Stem(path));
      return asset;
    }
    case Kind::Template:
      return BuildTemplate(path, text, errors, error);
    case Kind::Data:
      break;
  }
  return BuildData(path, type, text, errors, error);
}

// Finds or makes the inactive object that template objects are built under. _holder yields null
// once that object is gone, for example with its runtime, and a new one is then made in the
// current runtime; without a runtime the result is null.
Transform* AssetStore::TemplateHolder() {
  if (SceneObject* holder = _holder.Get()) return holder->GetTransform();
  Runtime* runtime = Runtime::TryCurrent();
  if (!runtime) return nullptr;
  Scene* scene = runtime->CreateHiddenScene("Asset Templates");
  SceneObject* holder = SceneObject::Create("Asset Templates", scene);
  // Must happen before anything is built below it: objects under an inactive parent don't run
  // their hooks.
  holder->SetActive(false);
  _holder = holder;
  return holder->GetTransform();
}

std::unique_ptr<Asset> AssetStore::BuildTemplate(const std::string& path, const std::string& text,
                                                 std::vector<LoadError>& errors, std::string& error) {
  ObjectTreeDesc tree;
  if (!ParseObjectTree(text, path, tree, errors)) {
    error = "it is not a template file";
    return nullptr;
  }
  // A surplus is reported but does not fail the load: with three objects the first is built and
  // the other two are dropped. With none there is nothing to build.
  if (tree.objects.size() != 1) {
    errors.push_back(
        {LoadError::Severity::Error, path, "objects",
         "expected exactly one object in a template file, found " + std::to_string(tree.objects.size())});
    if (tree.objects.empty()) {
      error = "the template file holds no object";
      return nullptr;
    }
    tree.objects.resize(1);
  }
  Transform* holder = TemplateHolder();
  if (!holder) {
    error = "templates need a running engine runtime";
    return nullptr;
  }
  BuiltObjects built;
  // Passing the holder as parent puts the new objects under the inactive object from the start.
  // References in the file are loaded through the callbacks of TreeContext.
  BuildObjectTree(tree, TreeContext(nullptr, holder), built, errors);
  SceneObject* root = built.roots.empty() ? nullptr : built.roots.front().Get();
  if (!root) {
    error = "its object could not be built";
    return nullptr;
  }
  // Under the inactive holder the authored flag runs no hook; clones copy it.
  root->SetActive(built.authoredActive.front());
  auto asset = std::make_unique<SceneObjectTemplate>();
  asset->_root = root;
  asset->SetName(root->GetName());
  return asset;
}

std::unique_ptr<Asset> AssetStore::BuildData(const std::string& path, const TypeInfo& type,
                                             const std::string& text, std::vector<LoadError>& errors,
                                             std::string& error) {
  DataObjectDesc desc;
  if (!ParseDataObject(text, path, desc, errors)) {
    error = "it is not a data asset file";
    return nullptr;
  }
  const TypeInfo* fileType = &type;
  // A type named in the file takes the place of the requested one, so asking for a base type
  // yields the derived type the file names. Without a name the requested type is used.
  if (desc.type) {
    fileType = TypeRegistry::Find(*desc.type);
    if (!fileType) {
      error = "its type '" + *desc.type + "' is not a registered type";
      return nullptr;
    }
  }
  if (!fileType->IsA(Asset::StaticType())) {
    error = "its type " + fileType->FullName() + " is not an asset type";
    return nullptr;
  }
  // The file's type may be more derived than the request but not unrelated to it, since callers
  // cast the result to the type they asked for.
  if (!fileType->IsA(type)) {
    error = "it is a " + fileType->FullName() + ", not a " + type.FullName();
    return nullptr;
  }
  // Templates and text assets have builders of their own, and an abstract type can't be
  // instantiated. Plain Asset is accepted if the file names it, but not as a mere default.
  if (fileType->IsAbstract() || fileType->IsA(SceneObjectTemplate::StaticType()) ||
      fileType->IsA(TextAsset::StaticType()) || (!desc.type && fileType == &Asset::StaticType())) {
    error = "a " + fileType->FullName() + " can't be made from a data asset file";
    return nullptr;
  }
  // The check that fileType is an Asset is what makes this downcast valid. Ownership is taken at
  // once, so the early return below frees the object.
  std::unique_ptr<Asset> asset(static_cast<Asset*>(fileType->GetFactory()()));
  asset->SetName(desc.name ? *desc.name : Stem(path));
  if (desc.guid) asset->_guid = *desc.guid;
  // Set before the fields are read and OnLoaded runs, so the asset can already use its own address
  // there; LoadResolved sets it for every kind afterwards.
  asset->_address = path;
  if (desc.fields) desc.fields(*asset, FieldContext(path), errors);
  asset->OnLoaded();
  // OnLoaded reports unusable content through FailLoad. The asset is dropped here before it
  // reaches the cache, so a later load starts over from the file.
  if (!asset->_loadFailure.empty()) {
    error = std::move(asset->_loadFailure);
    return nullptr;
  }
  return asset;
}

// ---------------------------------------------------------------------------------------------
// References from files

const SceneObject* AssetStore::LoadTemplateRoot(std::string_view address, std::string& error) {
  std::string path;
  if (!Resolve(address, path, &error)) return nullptr;
  // The referenced file's own problems name that file; they are logged here, once.
  std::vector<LoadError> nested;
  // Goes through the cache, so files that refer to the same template share one set of template
  // objects.
  Asset* asset = LoadResolved(path, SceneObjectTemplate::StaticType(), nullptr, nested, error);
  LogLoadErrors(nested);
  return asset ? static_cast<SceneObjectTemplate*>(asset)->Root() : nullptr;
}

Object* AssetStore::ResolveAssetReference(std::string_view address, const TypeInfo& target,
                                          std::string& error) {
  // Scene objects and components live inside templates, so the address must name a template file:
  // the result is its root, or a component of the target type found from that root.
  if (target.IsA(SceneObject::StaticType()) || target.IsA(Component::StaticType())) {
    const SceneObject* root = LoadTemplateRoot(address, error);
    if (!root) return nullptr;
    if (target.IsA(SceneObject::StaticType())) return const_cast<SceneObject*>(root);
    Component* component = root->GetComponentInChildren(target, true);
    if (!component) error = "the template has no " + target.FullName();
    return component;
  }
  std::string path;
  if (!Resolve(address, path, &error)) return nullptr;
  std::vector<LoadError> nested;
  // A target that is no asset type is loaded as plain Asset, which lets Build pick the kind from
  // the file.
  const TypeInfo& type = target.IsA(Asset::StaticType()) ? target : Asset::StaticType();
  Asset* asset = LoadResolved(path, type, nullptr, nested, error);
  LogLoadErrors(nested);
  return asset;
}

ObjectTreeContext AssetStore::TreeContext(Scene* scene, Transform* parent) {
  ObjectTreeContext context;
  context.scene = scene;
  context.parent = parent;
  // The callbacks keep a bare pointer to this store, so the context must not be used after the
  // store is gone.
  context.loadTemplate = [this](std::string_view address, std::string& error) {
    return LoadTemplateRoot(address, error);
  };
  context.loadAsset = [this](std::string_view address, const TypeInfo& target, std::string& error) {
    return ResolveAssetReference(address, target, error);
  };
  return context;
}

ReadContext AssetStore::FieldContext(std::string file) {
  ReadContext context;
  context.file = std::move(file);
  context.loadAsset = [this](std::string_view address, const TypeInfo& target, std::string& error) {
    return ResolveAssetReference(address, target, error);
  };
  return context;
}

WriteContext AssetStore::WritingContext() const {
  WriteContext context;
  // The reverse of the loading callbacks: it turns an object back into the address it can be
  // loaded from.
  context.addressOf = [this](const Object& object) { return AddressOf(object); };
  return context;
}

// Resolves a template asset and its root object to the same path, because references to scene
// objects are handed out as the root. An object the store does not hold gives an empty string.
std::string AssetStore::AddressOf(const Object& object) const {
  for (const auto& entry : _entries) {
    if (entry->asset.get() == &object) return entry->path;
    if (entry->kind == Kind::Template &&
        static_cast<const SceneObjectTemplate&>(*entry->asset).Root() == &object)
      return entry->path;
  }
  return {};
}

Asset* AssetStore::Find(std::string_view address) const {
  std::string path;
  if (!Resolve(address, path)) return nullptr;
  Entry* entry = FindEntry(path);
  // Leaves the count alone, so the result stays valid only while someone else holds the asset. A
  // stale template is treated as not loaded.
  return entry && !IsStale(*entry) ? entry->asset.get() : nullptr;
}

int AssetStore::ReferenceCount(const Asset* asset) const {
  Entry* entry = asset ? FindEntry(asset) : nullptr;
  return entry ? entry->count : 0;
}

// ---------------------------------------------------------------------------------------------
// Release

void AssetStore::Release(const Asset* asset) {
  if (!asset) return;
  auto it =
      std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e->asset.get() == asset; });
  if (it == _entries.end()) {
    Log::Warning("Released asset '{0}' is not held by the asset store.", asset->GetName());
    return;
  }
  // An asset loaded twice has a count of two: the first release leaves one and returns, the second
  // destroys it.
  if (--(*it)->count > 0) return;
  Destroy(static_cast<std::size_t>(it - _entries.begin()));
}

// Destroys assets whatever their counts, newest first. The list is tested again after each one
// because Destroy changes it.
void AssetStore::ReleaseAll() {
  while (!_entries.empty()) Destroy(_entries.size() - 1);
}

void AssetStore::Destroy(std::size_t index) {
  // The entry leaves the list before its objects are destroyed, so a lookup made meanwhile can't
  // find a half-destroyed asset.
  std::unique_ptr<Entry> entry = std::move(_entries[index]);
  _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
  if (entry->kind == Kind::Template) {
    auto& asset = static_cast<SceneObjectTemplate&>(*entry->asset);
    // The template's objects never ran a hook, so removing them now disturbs nothing.
    if (SceneObject* root = asset._root.Get())
      if (Runtime* runtime = Runtime::TryCurrent()) runtime->DestroyImmediate(root);
    asset._root.Reset();
  }
  // The asset counts as destroyed from here on, although its memory is kept by Bury.
  entry->asset->MarkReleased();
  Bury(std::move(entry->asset));
}

void AssetStore::Bury(std::unique_ptr<Asset> asset) {
  // Released assets stay allocated until the frame ends, like every destroyed engine object.
  _graveyard.push_back(std::move(asset));
  Runtime* runtime = Runtime::TryCurrent();
  // One queued task empties the whole graveyard, so further burials before it runs add no task.
  // Without a runtime the asset waits for a later burial that can queue the task, or for the
  // store's destructor.
  if (!runtime || !MarkQueued(*runtime, _burialQueuedIn)) return;
  // Holds the store weakly, because it may be destroyed before the frame ends.
  runtime->QueueEndOfFrame([weak = std::weak_ptr<AssetStore*>(_self)] {
    if (auto self = weak.lock()) {
      (*self)->_graveyard.clear();
      (*self)->_burialQueuedIn.reset();
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Catalogue

const AssetCatalogue& AssetStore::Catalogue() const {
  if (_catalogue) return *_catalogue;
  // Stored before the file is looked for, so a missing or broken catalogue is remembered as well
  // and not read again until SetRoot. A missing file simply means no aliases or folders.
  _catalogue = std::make_unique<AssetCatalogue>();
  // Joined directly rather than through ReadText, since resolving an address itself consults the
  // catalogue.
  std::string full = FullPath(std::string(kCatalogueFile));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) return *_catalogue;
  std::ifstream file(full, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  std::vector<LoadError> errors;
  AssetCatalogue::Parse(contents.str(), kCatalogueFile, *_catalogue, errors);
  LogLoadErrors(errors);
  return *_catalogue;
}

// Lists the files of a catalogue folder or, if the catalogue has no such name, of the directory at
// that address. Results are paths relative to the root, ready to be used as addresses.
std::vector<std::string> AssetStore::Addresses(std::string_view catalogueFolder) const {
  std::vector<std::string> result;
  auto addFilesBelow = [&](const std::string& folder, std::string_view pattern) {
    std::error_code ec;
    std::filesystem::path base = _root.empty() ? std::filesystem::path(".") : std::filesystem::path(_root);
    std::filesystem::path start = folder.empty() ? base : base / folder;
    if (!std::filesystem::is_directory(start, ec)) return;
    // The error_code forms keep an unreadable folder from throwing; a failed step ends the walk
    // with what was found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(start, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      // Made relative to the root, not to the start folder, because patterns are written from the
      // root; generic_string gives '/' on every platform.
      std::string relative = std::filesystem::relative(it->path(), base, ec).generic_string();
      if (ec || relative == kCatalogueFile) continue;
      if (pattern.empty() || MatchAddressPattern(pattern, relative)) result.push_back(std::move(relative));
    }
  };
  auto addEntry = [&](const std::string& entry) {
    if (IsAddressPattern(entry)) {
      // Walk only below the pattern's fixed leading folders.
      std::string normalized = entry;
      std::replace(normalized.begin(), normalized.end(), '\\', '/');
      while (normalized.starts_with("./")) normalized.erase(0, 2);
      std::size_t wildcard = normalized.find_first_of("*?");
      std::size_t slash = normalized.rfind('/', wildcard);
      addFilesBelow(slash == std::string::npos ? std::string() : normalized.substr(0, slash), normalized);
      return;
    }
    std::string path;
    // An entry that does not resolve, or names nothing on disk, adds no files.
    if (!Resolve(entry, path)) return;
    std::error_code ec;
    if (std::filesystem::is_directory(FullPath(path), ec))
      addFilesBelow(path, {});
    else if (std::filesystem::is_regular_file(FullPath(path), ec))
      result.push_back(path);
  };
  const auto& folders = Catalogue().folders;
  // A catalogue folder takes precedence over a real directory of the same name.
  if (auto it = folders.find(catalogueFolder); it != folders.end()) {
    for (const std::string& entry : it->second) addEntry(entry);
  } else {
    std::string path;
    if (Resolve(catalogueFolder, path)) addFilesBelow(path, {});
  }
  // Directory order is unspecified, so sorting makes the result repeatable. It also puts a file
  // found by two overlapping entries side by side, which std::unique needs to drop the duplicate.
  std::sort(result.begin(), result.end());
  result.erase(std::unique(result.begin(), result.end()), result.end());
  return result;
}

// ---------------------------------------------------------------------------------------------
// Asynchronous loads

std::shared_ptr<AssetLoadOperation> AssetStore::LoadAsync(std::string_view address, const TypeInfo& type) {
  // std::make_shared can't reach the private constructor; the store can, as a friend.
  std::shared_ptr<AssetLoadOperation> operation(new AssetLoadOperation());
  operation->_store = _self;
  operation->_address = std::string(address);
  operation->_type = &type;
  // The pending list shares ownership, so the load goes on even if the caller drops the operation.
  _pending.push_back(operation);
  SchedulePump();
  return operation;
}

// Moves an operation one step on, from Pump or from WaitForCompletion. An uncached file takes two
// calls, one to read and one to build; a cached asset passes straight through to the second step
// and finishes in one.
void AssetStore::Advance(AssetLoadOperation& operation) {
  if (operation._done) return;
  std::string error;
  if (operation._stage == 0) {
    // First step: find the file (or the cached asset) and read it.
    if (!operation._type->IsA(Asset::StaticType())) {
      Finish(operation, nullptr, operation._type->FullName() + " is not an asset type");
      return;
    }
    if (!Resolve(operation._address, operation._path, &error)) {
      Finish(operation, nullptr, std::move(error));
      return;
    }
    Entry* cached = FindEntry(operation._path);
    if (!cached || IsStale(*cached)) {
      if (!ReadText(operation._path, operation._text, &error)) {
        Finish(operation, nullptr, std::move(error));
        return;
      }
      operation._stage = 1;
      operation._progress = 0.5f;
      return;
    }
  }
  // Second step: build it (or share what a load since then has built).
  std::vector<LoadError> errors;
  Entry* cached = FindEntry(operation._path);
  // Another load may have cached the asset since the text was read; then the text is not needed
  // and LoadResolved just adds a count.
  const std::string* text = cached && !IsStale(*cached) ? nullptr : &operation._text;
  Asset* asset = LoadResolved(operation._path, *operation._type, text, errors, error);
  LogLoadErrors(errors);
  operation._text.clear();
  Finish(operation, asset, std::move(error));
}

// Ends an operation in either outcome. All fields are final before the event is raised, so a
// handler sees IsDone, Result and Error as they will stay.
void AssetStore::Finish(AssetLoadOperation& operation, Asset* result, std::string error) {
  operation._result = result;
  operation._error = result ? std::string() : std::move(error);
  operation._progress = 1.0f;
  operation._done = true;
  if (!result) Log::Error("Asset '{0}' could not be loaded: {1}.", operation._address, operation._error);
  operation.completed.Raise(operation);
}

void AssetStore::SchedulePump() {
  Runtime* runtime = Runtime::TryCurrent();
  // Many loads started in one frame share a single queued pump. Without a runtime nothing is
  // queued, and the operation waits for a later pump or for WaitForCompletion.
  if (!runtime || !MarkQueued(*runtime, _pumpQueuedIn)) return;
  runtime->QueueEndOfFrame([weak = std::weak_ptr<AssetStore*>(_self)] {
    if (auto self = weak.lock()) (*self)->Pump();
  });
}

void AssetStore::Pump() {
  // Cleared first, so that SchedulePump can queue again from a handler or at the end of this
  // method.
  _pumpQueuedIn.reset();
  // Loads started by a completion handler wait for the next frame, like any other.
  std::vector<std::shared_ptr<AssetLoadOperation>> running;
  // Handlers may call LoadAsync, which appends to _pending; looping over a separate list keeps
  // that from invalidating the iteration.
  running.swap(_pending);
  for (auto& operation : running) {
    // WaitForCompletion may have finished it already, even from the handler of an operation
    // earlier in this loop.
    if (operation->_done) continue;
    Advance(*operation);
    // Only the file-reading step leaves an operation unfinished; it goes back in line to be built
    // by the next pump.
    if (!operation->_done) _pending.push_back(operation);
  }
  if (!_pending.empty()) SchedulePump();
}

// Runs the remaining steps at once, two at most, without waiting for the frame to end. The
// finished operation stays in the store's pending list until the next pump skips it.
Asset* AssetLoadOperation::WaitForCompletion() {
  if (_done) return Result();
  // The lock keeps the shared pointer cell alive, not the store itself; an empty result means the
  // store is gone.
  auto store = _store.lock();
  if (!store) {
    _error = "the asset store was destroyed";
    _progress = 1.0f;
    _done = true;
    // Handlers are told about this failure too, so code waiting on the event isn't left hanging.
    completed.Raise(*this);
    return nullptr;
  }
  while (!_done) (*store)->Advance(*this);
  return Result();
}

}  // namespace Engine
