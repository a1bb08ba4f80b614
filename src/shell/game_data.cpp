/*
 * Creates hubs, gives access to the fog settings inside the renderer data, and logs the end of the
 * splash screen before announcing it. Both fog accessors go through one checked lookup, so they
 * agree on when fog is available.
 */
#include "shell/game_data.h"

#include <vector>

#include "platform/core/runtime.h"
#include "platform/log/log.h"

namespace Mossbank::Galeway {
namespace {

struct CreatedHubs final : Engine::RuntimeService {
  std::vector<std::unique_ptr<GameData>> hubs;
};

Engine::FogRendererFeature* FogFeature(const Engine::RendererData* data) {
  if (!data) return nullptr;
  const auto& features = data->rendererFeatures;
  if (features.size() <= static_cast<std::size_t>(GameData::fogFeatureIndex)) return nullptr;
  Engine::RendererFeature* feature = features[GameData::fogFeatureIndex].Get();
  // The type is checked first because the static_cast below does no check of its own.
  if (!feature || !feature->GetType().IsA<Engine::FogRendererFeature>()) return nullptr;
  return static_cast<Engine::FogRendererFeature*>(feature);
}

}  // namespace

GameData* GameData::Create() {
  auto& owner = Engine::Runtime::Current().Service<CreatedHubs>();
  // Hubs are held by pointer, so those handed out earlier stay valid when the vector grows.
  owner.hubs.push_back(std::make_unique<GameData>());
  return owner.hubs.back().get();
}

Engine::FogSettings* GameData::fogSettings() const {
  Engine::FogRendererFeature* fog = FogFeature(rendererData.Get());
  return fog ? &fog->settings : nullptr;
}

void GameData::fogSettings(const Engine::FogSettings& settings) {
  if (Engine::FogRendererFeature* fog = FogFeature(rendererData.Get())) fog->settings = settings;
}

void GameData::OnSplashScreenCompleted() {
  Engine::Log::Info("Splash screen completed.");
  onSplashScreenCompleted.Raise();
}

}  // namespace Mossbank::Galeway
