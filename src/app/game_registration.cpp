#include "app/game_registration.h"

#include "ai/ai_registration.h"
#include "app/play/play_registration.h"
#include "app/screenshot_moment.h"
#include "app/session/game_session.h"
#include "game_content/game_content_registration.h"
#include "game_content/world_settings.h"
#include "kit/audio/kit_audio_registration.h"
#include "kit/core/kit_core_registration.h"
#include "kit/text/kit_text_registration.h"
#include "kit/ui/kit_ui_registration.h"
#include "platform/animation/animation_registration.h"
#include "platform/assets/assets_registration.h"
#include "platform/audio/audio_registration.h"
#include "platform/camera/camera_registration.h"
#include "platform/core/core_registration.h"
#include "platform/core/type_info.h"
#include "platform/motor_scene/motor_scene_registration.h"
#include "platform/particles/particles_registration.h"
#include "platform/physics_scene/physics_scene_registration.h"
#include "platform/placeholders/placeholders_registration.h"
#include "platform/render/render_registration.h"
#include "platform/render/visibility_system.h"
#include "platform/rendering/rendering_registration.h"
#include "platform/terrain_scene/terrain_scene_registration.h"
#include "platform/ui_events/ui_events_registration.h"
#include "race/race_registration.h"
#include "racers/racers_registration.h"
#include "shell/shell_registration.h"
#include "track/track_registration.h"

namespace GalewayApp {

void RegisterGame() {
  static bool registered = false;
  if (registered) return;
  registered = true;

  // Each function registers what its module builds on first; the list still names every module, so
  // none is left out when the chain between them changes.
  Engine::RegisterPlatformCoreTypes();
  Engine::RegisterPlatformAssetsTypes();
  Engine::RegisterPlatformAudioTypes();
  Engine::RegisterPlatformPlaceholdersTypes();
  Engine::RegisterPlatformParticlesTypes();
  Engine::RegisterPlatformCameraTypes();
  Engine::RegisterPlatformAnimationTypes();
  Engine::RegisterPlatformRenderingTypes();
  Engine::RegisterPlatformPhysicsSceneTypes();
  Engine::RegisterPlatformMotorSceneTypes();
  Engine::RegisterPlatformTerrainSceneTypes();
  Engine::RegisterPlatformRenderTypes();
  Engine::RegisterPlatformUiEventsTypes();
  Tellwick::Kit::Core::RegisterKitCoreTypes();
  Tellwick::Kit::Core::RegisterKitTextTypes();
  Tellwick::Kit::Ui::RegisterKitUiTypes();
  Tellwick::Kit::Core::Audio::RegisterKitAudioTypes();
  Mossbank::Galeway::RegisterShellTypes();
  Mossbank::Galeway::RegisterRacersTypes();
  Mossbank::Galeway::RegisterAiTypes();
  Mossbank::Galeway::RegisterTrackTypes();
  Mossbank::Galeway::RegisterRaceTypes();
  Mossbank::Galeway::RegisterGameContentTypes();
  RegisterPlayTypes();
  Engine::TypeRegistry::Register<ScreenshotMomentWatch>();

  // The scene files name their layers, so the names must be known before the first scene is read.
  GameSession::AddStartupHook([] { Mossbank::Galeway::WorldSettings::LoadAndApply(); });
  GameSession::AddStartupHook(AddSessionHelpers);
  // Renderers learn every frame whether the main camera sees them, with or without a picture.
  GameSession::AddStartupHook([] { Engine::VisibilitySystem::Get(); });
}

}  // namespace GalewayApp
