#include "kit/ui/kit_ui_registration.h"

#include "kit/core/kit_core_registration.h"
#include "kit/ui/button.h"
#include "kit/ui/pointer_event_trigger.h"
#include "kit/ui/ui_effect.h"
#include "kit/ui/ui_element.h"
#include "kit/ui/ui_element_effect_extension.h"
#include "kit/ui/ui_element_feature.h"
#include "kit/ui/ui_element_feature_asset.h"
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
  Engine::TypeRegistry::Register<UiElementFeatureAsset>();
  Engine::TypeRegistry::Register<AlphaSettingAsset>();
  Engine::TypeRegistry::Register<MoveSettingAsset>();
  Engine::TypeRegistry::Register<ChangeSpriteEffect>();
  Engine::TypeRegistry::Register<UiEffectAsset>();
  Engine::TypeRegistry::Register<UiElementEffectExtension>();
  Engine::TypeRegistry::Register<UiElementFeature>();
  Engine::TypeRegistry::Register<ClickFeature>();
  Engine::TypeRegistry::Register<PointerIsOverFeature>();
  Engine::TypeRegistry::Register<ScaleFeature>();
  Engine::TypeRegistry::Register<ChangeImageOnPressFeature>();
}

}  // namespace Tellwick::Kit::Ui
