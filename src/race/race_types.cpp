/*
 * Applies the engine's registration macro at global scope, hence the fully qualified names, to
 * four of the race types.
 */
#include "race/level_failed_state.h"
#include "race/level_manger.h"
#include "race/level_menu_state.h"
#include "race/random_name_generator.h"

ENGINE_REGISTER_TYPE(Mossbank::Galeway::LevelManger)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::LevelMenuState)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::LevelFailedState)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::RandomNameGenerator)
