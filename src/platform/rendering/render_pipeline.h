#pragma once
// Render pipeline settings as data assets: the active pipeline, its renderer data and their
// renderer features (fog among them). They hold the values the game reads and writes; pictures use
// the fog feature at index 0.

#include <vector>

#include "platform/assets/asset.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"

namespace Engine {

// A pass of a renderer, switched on or off.
class RendererFeature : public Asset {
  ENGINE_OBJECT(RendererFeature, "Engine.RendererFeature", Asset)
 public:
  bool isActive = true;

  static void DeclareFields(Fields<RendererFeature>& f) { f.Add("isActive", &RendererFeature::isActive); }
};

// Distance fog between two distances from the camera, in world units.
struct FogSettings {
  Color color{0.5f, 0.5f, 0.5f, 1.0f};
  float density = 0.01f;
  float startDistance = 0.0f;
  float endDistance = 300.0f;

  bool operator==(const FogSettings&) const = default;

  static void DeclareFields(Fields<FogSettings>& f) {
    f.Add("color", &FogSettings::color);
    f.Add("density", &FogSettings::density);
    f.Add("startDistance", &FogSettings::startDistance);
    f.Add("endDistance", &FogSettings::endDistance);
  }
};

class FogRendererFeature : public RendererFeature {
  ENGINE_OBJECT(FogRendererFeature, "Engine.FogRendererFeature", RendererFeature)
 public:
  FogSettings settings;

  static void DeclareFields(Fields<FogRendererFeature>& f) {
    f.Add("settings", &FogRendererFeature::settings);
  }
};

// One renderer's configuration: its features in the order they run.
class RendererData : public Asset {
  ENGINE_OBJECT(RendererData, "Engine.RendererData", Asset)
 public:
  std::vector<Ref<RendererFeature>> rendererFeatures;

  static void DeclareFields(Fields<RendererData>& f) {
    f.Add("rendererFeatures", &RendererData::rendererFeatures);
  }
};

// Any render pipeline. A pipeline kind that renders through renderer data lists them.
class RenderPipelineAsset : public Asset {
  ENGINE_OBJECT(RenderPipelineAsset, "Engine.RenderPipelineAsset", Asset)
 public:
  // The renderer data this pipeline chooses from; null for a pipeline kind without such a list.
  virtual const std::vector<Ref<RendererData>>* RendererDataList() const { return nullptr; }
};

// The forward pipeline the game is made for: renderers configured by renderer data.
class ForwardRenderPipelineAsset : public RenderPipelineAsset {
  ENGINE_OBJECT(ForwardRenderPipelineAsset, "Engine.ForwardRenderPipelineAsset", RenderPipelineAsset)
 public:
  std::vector<Ref<RendererData>> rendererDataList;

  static void DeclareFields(Fields<ForwardRenderPipelineAsset>& f) {
    f.Add("rendererDataList", &ForwardRenderPipelineAsset::rendererDataList);
  }
  const std::vector<Ref<RendererData>>* RendererDataList() const override { return &rendererDataList; }
};

// The pipeline the current runtime renders with.
class GraphicsSettings {
 public:
  // Null when none is set or it was destroyed.
  static RenderPipelineAsset* CurrentRenderPipeline();
  // Not owned; the caller keeps the asset alive.
  static void SetCurrentRenderPipeline(RenderPipelineAsset* pipeline);
};

}  // namespace Engine
