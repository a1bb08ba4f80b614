/*
 * Applies the engine's registration macro to the shell's types, one line per type, with the header
 * that defines each type included above.
 */
#include "shell/asset_scene_manager_controller.h"
#include "shell/game_config.h"
#include "shell/game_data.h"
#include "shell/game_data_controller.h"
#include "shell/game_manager.h"
#include "shell/level_asset.h"
#include "shell/level_data.h"
#include "shell/register_camera_brain.h"
#include "shell/scene_manager_controller.h"
#include "shell/splash_screen_controller.h"
#include "shell/win_trigger.h"

// These lines stand outside any namespace, so each type is written with its full name. Unlike the
// calls in RegisterShellTypes, they are not inside a function.
ENGINE_REGISTER_TYPE(Mossbank::Galeway::GameConfig)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::GameData)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::GameDataController)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::GameManager)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::LevelAsset)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::LevelData)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::RegisterCameraBrain)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::SplashScreenController)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::WinTrigger)
ENGINE_REGISTER_TYPE(Tellwick::Kit::Core::SceneManagerController)
ENGINE_REGISTER_TYPE(Tellwick::Kit::Core::AssetSceneManagerController)
