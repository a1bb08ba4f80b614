/*
 * Registers the types the shell relies on with the type registry: the kit and platform groups go
 * first through their own functions, then the shell's classes one by one. The list is kept by
 * hand, so a class added to the shell is not registered here until it gets its own line.
 */
#include "shell/shell_registration.h"

#include "kit/core/kit_core_registration.h"
#include "kit/text/kit_text_registration.h"
#include "platform/camera/camera_registration.h"
#include "platform/core/type_info.h"
#include "platform/motor_scene/motor_scene_registration.h"
#include "platform/placeholders/placeholders_registration.h"
#include "shell/asset_scene_manager_controller.h"
#include "shell/game_config.h"
#include "shell/game_data.h"
#include "shell/game_data_controller.h"
#include "shell/game_manager.h"
#include "shell/level_asset.h"
#include "shell/register_camera_brain.h"
#include "shell/scene_manager_controller.h"
#include "shell/splash_screen_controller.h"

namespace Mossbank::Galeway {

// The leading :: on the group calls starts the name lookup at global scope, whatever namespaces
// are nested around this function.
void RegisterShellTypes() {
  ::Tellwick::Kit::Core::RegisterKitCoreTypes();
  ::Tellwick::Kit::Core::RegisterKitTextTypes();
  ::Engine::RegisterPlatformPlaceholdersTypes();
  ::Engine::RegisterPlatformCameraTypes();
  ::Engine::RegisterPlatformMotorSceneTypes();
  Engine::TypeRegistry::Register<GameConfig>();
  Engine::TypeRegistry::Register<GameData>();
  Engine::TypeRegistry::Register<GameDataController>();
  Engine::TypeRegistry::Register<GameManager>();
  Engine::TypeRegistry::Register<LevelAsset>();
  Engine::TypeRegistry::Register<RegisterCameraBrain>();
  Engine::TypeRegistry::Register<SplashScreenController>();
  // Declared in shell headers but in the kit's namespace, hence the qualified names.
  Engine::TypeRegistry::Register<Tellwick::Kit::Core::SceneManagerController>();
  Engine::TypeRegistry::Register<Tellwick::Kit::Core::AssetSceneManagerController>();
}

}  // namespace Mossbank::Galeway
