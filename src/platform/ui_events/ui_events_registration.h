#pragma once

namespace Engine {

// Registers the event system, the event trigger and the scroll list, the built-in pointer actions,
// and the types of the modules they build on.
void RegisterPlatformUiEventsTypes();

}  // namespace Engine
