#include "app/screenshot.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_view.h"
#include "platform/terrain_scene/terrain.h"
#include "platform/ui/ui_system.h"

namespace GalewayApp {

std::unique_ptr<Screenshot> Screenshot::Open(int width, int height, std::string& error) {
  auto renderer = Engine::OffscreenRenderer::Create(width, height, error);
  if (!renderer) return nullptr;
  return std::unique_ptr<Screenshot>(new Screenshot(std::move(renderer)));
}

Screenshot::Screenshot(std::unique_ptr<Engine::OffscreenRenderer> renderer)
    : _renderer(std::move(renderer)) {}

Screenshot::~Screenshot() = default;

bool ScreenshotView(Engine::RenderView& view) {
  if (Engine::FindMainView(view)) return true;
  // Scenes without a camera of their own (the splash) are shown from behind the player's racer.
  Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
  Engine::SceneObject* player = runtime ? runtime->FindSceneObject("Player") : nullptr;
  if (player && player->IsActiveInHierarchy()) {
    // Behind and above, aimed ahead and down the slope, so the racer sits in the lower third and
    // the course falls away toward the horizon.
    Engine::Vector3 racer = player->GetTransform()->GetPosition();
    view.position = racer + Engine::Vector3{0.0f, 3.5f, -8.0f};
    if (auto* terrain = Engine::FindFirstOfType<Engine::Terrain>())
      view.position.y = std::max(view.position.y, terrain->SampleHeight(view.position) + 1.5f);
    Engine::Vector3 aim = racer + Engine::Vector3{0.0f, -2.5f, 12.0f};
    view.rotation = Engine::Quaternion::LookRotation(aim - view.position);
    view.fieldOfView = 60.0f;
    view.farPlane = 600.0f;
    return true;
  }
  return false;
}

bool Screenshot::Write(const std::string& path, std::string& error) {
  Engine::RenderView view;
  // Screens without a camera (the splash, the loading view) are drawn over the plain sky.
  if (!ScreenshotView(view) && !Engine::UiSystem::Find()) {
    error = "the scene has no camera to take the picture from";
    return false;
  }
  _renderer->Render(view);
  return _renderer->WritePng(path, error);
}

}  // namespace GalewayApp
