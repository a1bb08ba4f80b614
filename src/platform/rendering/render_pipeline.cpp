/*
 * Keeps the active pipeline reference in a service of the current runtime, so the setting belongs
 * to that runtime; with no current runtime, reading gives null and setting does nothing.
 */
#include "platform/rendering/render_pipeline.h"

#include "platform/core/runtime.h"

namespace Engine {
namespace {

struct GraphicsState final : RuntimeService {
  Ref<RenderPipelineAsset> pipeline;
};

}  // namespace

RenderPipelineAsset* GraphicsSettings::CurrentRenderPipeline() {
  Runtime* runtime = Runtime::TryCurrent();
  return runtime ? runtime->Service<GraphicsState>().pipeline.Get() : nullptr;
}

void GraphicsSettings::SetCurrentRenderPipeline(RenderPipelineAsset* pipeline) {
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->Service<GraphicsState>().pipeline = pipeline;
}

}  // namespace Engine
