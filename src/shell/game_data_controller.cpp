#include "shell/game_data_controller.h"

#include "platform/assets/asset_store.h"
#include "platform/core/time.h"
#include "platform/log/log.h"

namespace Mossbank::Galeway {

void GameDataController::OnCreate() {
  Behaviour::OnCreate();
  if (!GameData::instance) GameData::instance = gameData ? gameData.Get() : GameData::Create();
  gameData = GameData::instance.Get();
  GameData& data = *gameData;

  Engine::RenderPipelineAsset* pipeline = Engine::GraphicsSettings::CurrentRenderPipeline();
  data.renderPipelineAsset =
      pipeline && pipeline->GetType().IsA<Engine::ForwardRenderPipelineAsset>() ? pipeline : nullptr;

  // Without a pipeline of the forward kind there is no list to read either.
  const auto* list = data.renderPipelineAsset ? data.renderPipelineAsset->RendererDataList() : nullptr;
  if (!list) {
    Engine::Log::Error("Could not find field [m_RendererData]!");
  } else if (!list->empty()) {
    data.rendererData = list->front().Get();
  }

  if (!data.gameConfig) {
    auto load = Engine::AssetStore::Current().LoadAsync<GameConfig>(configAssetAddress);
    load->WaitForCompletion();
    data.gameConfig = load->ResultAs<GameConfig>();
  }
  if (!data.saveData) data.saveData = std::make_shared<SaveData>();
  if (!data.levelData && GameData::makeLevelData) data.levelData = GameData::makeLevelData();
  // This build has no editor, so there is no background setting to keep.
}

void GameDataController::OnAfterFrame() {
  GameData* data = GameData::instance.Get();
  if (data && data->saveData) data->saveData->playTime += Engine::Time::DeltaTime();
}

}  // namespace Mossbank::Galeway
