#include "kit/ui/kit_ui_registration.h"

#include "kit/core/kit_core_registration.h"
#include "kit/ui/button.h"
#include "kit/ui/pointer_event_trigger.h"
#include "kit/ui/ui_element.h"
#include "kit/ui/ui_manager.h"
#include "platform/core/type_info.h"
#include "platform/ui_events/ui_events_registration.h"

namespace Tellwick::Kit::Ui {

void RegisterKitUiTypes() {
  ::Engine::RegisterPlatformUiEventsTypes();
  Tellwick::Kit::Core::RegisterKitCoreTypes();
  Engine::TypeRegistry::Register<Tellwick::Kit::Core::PointerEventTrigger>();
  Engine::TypeRegistry::Register<UiElement>();
  Engine::TypeRegistry::Register<UiManager>();
  Engine::TypeRegistry::Register<Button>();
}

}  // namespace Tellwick::Kit::Ui
