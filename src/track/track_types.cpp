/*
 * Registers the track's types with the engine in one place, next to the headers that declare them.
 */
#include "track/track_section.h"
#include "track/track_section_builder.h"
#include "track/track_themeable_item.h"

ENGINE_REGISTER_TYPE(Mossbank::Galeway::TrackSection)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::TrackSectionSetup)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::TrackThemeableItem)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::TrackSectionBuilder)
