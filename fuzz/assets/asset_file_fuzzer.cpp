// Reads authored files made of arbitrary bytes the way the game does, against the shipped assets (so
// references and template instances resolve to real files) and with every game type registered.
// The first byte chooses the reader:
//   0 - a scene file: parsed, and its objects and components built and given their fields;
//   1 - a data asset file: parsed, its named type made and its fields read;
//   2 - the fields of one game data asset, chosen by the second byte.
// Nothing is activated: the readers are under test, not the game's hooks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game_content/world_settings.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_file.h"
#include "platform/assets/scene_object_template.h"
#include "platform/assets/text_asset.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"
#include "platform/placeholders/physics_material.h"
#include "platform/reflection/field_reader.h"
#include "platform/reflection/object_tree.h"
#include "race/random_name_generator.h"
#include "shell/game_config.h"
#include "shell/level_asset.h"

namespace {

Engine::Runtime* g_runtime = nullptr;
Engine::AssetStore* g_store = nullptr;

void ReadScene(std::string_view text) {
  Engine::Scene* scene = g_runtime->CreateScene("Fuzz", "fuzz/scene.json");
  std::vector<Engine::LoadError> errors;
  Engine::BuiltObjects built;
  Engine::BuildSceneFromText(text, "fuzz/scene.json", *scene, errors, &built);
  g_runtime->UnloadSceneNow(scene);
}

void ReadDataAsset(std::string_view text) {
  std::vector<Engine::LoadError> errors;
  Engine::DataObjectDesc desc;
  if (!Engine::ParseDataObject(text, "fuzz/data.json", desc, errors) || !desc.type) return;
  const Engine::TypeInfo* type = Engine::TypeRegistry::Find(*desc.type);
  if (!type || !type->IsA(Engine::Asset::StaticType()) || type->IsAbstract() ||
      type->IsA(Engine::SceneObjectTemplate::StaticType()) || type->IsA(Engine::TextAsset::StaticType()))
    return;
  std::unique_ptr<Engine::Asset> asset(static_cast<Engine::Asset*>(type->GetFactory()()));
  if (desc.fields) desc.fields(*asset, g_store->FieldContext("fuzz/data.json"), errors);
  asset->OnLoaded();
}

template <class T>
void ReadInto(std::string_view text) {
  T target;
  std::vector<Engine::LoadError> errors;
  Engine::ReadFields(target, text, g_store->FieldContext("fuzz/fields.json"), errors);
  target.OnLoaded();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_runtime = new Engine::Runtime();
  g_store = new Engine::AssetStore(GALEWAY_ASSETS_DIR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  switch (data[0] % 3) {
    case 0:
      ReadScene(text);
      break;
    case 1:
      ReadDataAsset(text);
      break;
    default:
      switch (data[1] % 5) {
        case 0:
          ReadInto<Mossbank::Galeway::LevelAsset>(text);
          break;
        case 1:
          ReadInto<Mossbank::Galeway::GameConfig>(text);
          break;
        case 2:
          ReadInto<Mossbank::Galeway::RandomNameGenerator>(text);
          break;
        case 3:
          ReadInto<Mossbank::Galeway::WorldSettings>(text);
          break;
        default:
          ReadInto<Engine::PhysicsMaterial>(text);
          break;
      }
  }
  return 0;
}
