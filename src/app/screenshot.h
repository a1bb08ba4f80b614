#pragma once
// The --screenshot picture: the current scenes rendered offscreen at quit and written as a PNG.

#include <memory>
#include <string>

namespace Engine {
class OffscreenRenderer;
struct RenderView;
}  // namespace Engine

namespace GalewayApp {

class Screenshot {
 public:
  // Null, with the reason in error, when this machine cannot render offscreen.
  static std::unique_ptr<Screenshot> Open(int width, int height, std::string& error);
  ~Screenshot();

  // Renders what the scenes hold now and writes the picture; false with the reason in error.
  bool Write(const std::string& path, std::string& error);

 private:
  explicit Screenshot(std::unique_ptr<Engine::OffscreenRenderer> renderer);
  std::unique_ptr<Engine::OffscreenRenderer> _renderer;
};

// Where the picture is taken from: behind and above the player's racer, looking down the slope,
// while no camera rig frames it; else the scene's main camera. False when there is neither.
bool ScreenshotView(Engine::RenderView& view);

}  // namespace GalewayApp
