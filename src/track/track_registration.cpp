/*
 * Registers the track's component types together with what they build on.
 */
#include "track/track_registration.h"

#include "platform/core/type_info.h"
#include "platform/terrain_scene/terrain_scene_registration.h"
#include "shell/shell_registration.h"
#include "track/terrain_map_generator.h"
#include "track/track_section.h"
#include "track/track_section_builder.h"
#include "track/track_themeable_item.h"

namespace Mossbank::Galeway {

void RegisterTrackTypes() {
  // Brings in the kit, platform and shell types too, so a caller that needs the track does not
  // have to call RegisterShellTypes itself.
  RegisterShellTypes();
  ::Engine::RegisterPlatformTerrainSceneTypes();
  Engine::TypeRegistry::Register<TerrainMapGenerator>();
  Engine::TypeRegistry::Register<TrackSection>();
  Engine::TypeRegistry::Register<TrackSectionSetup>();
  Engine::TypeRegistry::Register<TrackThemeableItem>();
  Engine::TypeRegistry::Register<TrackSectionBuilder>();
}

}  // namespace Mossbank::Galeway
