/*
 * Registers the rendering types with the type registry and tells the asset store which function
 * imports which kind of file.
 */
#include "platform/rendering/rendering_registration.h"

#include "platform/assets/asset_store.h"
#include "platform/assets/assets_registration.h"
#include "platform/core/type_info.h"
#include "platform/rendering/gltf_mesh_import.h"
#include "platform/rendering/material.h"
#include "platform/rendering/material_slot.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/png_texture_import.h"
#include "platform/rendering/render_pipeline.h"
#include "platform/rendering/renderer.h"
#include "platform/rendering/skinned_mesh_renderer.h"
#include "platform/rendering/texture.h"

namespace Engine {

void RegisterPlatformRenderingTypes() {
  RegisterPlatformAssetsTypes();
  // Base types are registered ahead of the types derived from them: Renderer before
  // SkinnedMeshRenderer, RendererFeature before FogRendererFeature.
  TypeRegistry::Register<Texture>();
  TypeRegistry::Register<Material>();
  TypeRegistry::Register<Mesh>();
  TypeRegistry::Register<MaterialSlot>();
  TypeRegistry::Register<Renderer>();
  TypeRegistry::Register<SkinnedMeshRenderer>();
  // An importer is registered for an asset type together with an extension, so ".glb" is tied to
  // Mesh and ".png" to Texture.
  AssetStore::RegisterImporter(Mesh::StaticType(), ".glb", &ImportGlbMesh);
  AssetStore::RegisterImporter(Texture::StaticType(), ".png", &ImportPngTexture);
  TypeRegistry::Register<RendererFeature>();
  TypeRegistry::Register<FogRendererFeature>();
  TypeRegistry::Register<RendererData>();
  TypeRegistry::Register<RenderPipelineAsset>();
  TypeRegistry::Register<ForwardRenderPipelineAsset>();
}

}  // namespace Engine
