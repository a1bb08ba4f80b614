/*
 * Fills the engine's type registry with the kit's interface types in one call. It mixes calls to
 * the registration functions of platform and kit modules with one Register call per type, in a
 * fixed order, and keeps no state of its own. For this call to cover a new interface type, the
 * type needs its declaration included above and a line in the list.
 */
#include "kit/ui/kit_ui_registration.h"

#include "kit/core/kit_core_registration.h"
#include "kit/text/kit_text_registration.h"
#include "kit/ui/button.h"
#include "kit/ui/canvas_helper.h"
#include "kit/ui/items/game_item_item_info_ui_element_extension.h"
#include "kit/ui/items/reward_view.h"
#include "kit/ui/items/spawn_attract_ui_items_controller.h"
#include "kit/ui/items/spawn_ui_items_controller.h"
#include "kit/ui/joystick/ui_joystick_controller.h"
#include "kit/ui/pointer_event_trigger.h"
#include "kit/ui/progress/progress_bar.h"
#include "kit/ui/progress/radial_progress_bar_base.h"
#include "kit/ui/progress/simple_fill_progress_bar.h"
#include "kit/ui/progress/slider_ui_element_extension.h"
#include "kit/ui/tabs/tab_view_ui_element_extension.h"
#include "kit/ui/text/progress_bar_text_extension.h"
#include "kit/ui/text/random_text_from_list_text_extension.h"
#include "kit/ui/text/value_text_extension.h"
#include "kit/ui/text/variable_text_extension.h"
#include "kit/ui/toggles/simple_toggle_button.h"
#include "kit/ui/toggles/switch_toggle_button.h"
#include "kit/ui/ui_effect.h"
#include "kit/ui/ui_element.h"
#include "kit/ui/ui_element_effect_extension.h"
#include "kit/ui/ui_element_feature.h"
#include "kit/ui/ui_element_feature_asset.h"
#include "kit/ui/ui_elements_preview.h"
#include "kit/ui/ui_manager.h"
#include "kit/ui/views/loading_view.h"
#include "kit/ui/views/review_prompt.h"
#include "platform/camera/camera_registration.h"
#include "platform/core/type_info.h"
#include "platform/text/text_registration.h"
#include "platform/ui_events/ui_events_registration.h"

namespace Tellwick::Kit::Ui {

// Several types below, such as GameItemUiElementExtension, ToggleButton and ClickFeature, have no
// header of their own name among the includes. They arrive through the other headers, so removing
// an include can take away more than the type it is named after.
void RegisterKitUiTypes() {
  ::Engine::RegisterPlatformUiEventsTypes();
  Tellwick::Kit::Core::RegisterKitCoreTypes();
  // Comes ahead of UiElement, whose onDown and onDrag events hand their listeners a
  // PointerEventTrigger.
  Engine::TypeRegistry::Register<Tellwick::Kit::Core::PointerEventTrigger>();
  Engine::TypeRegistry::Register<UiElement>();
  Engine::TypeRegistry::Register<UiManager>();
  Engine::TypeRegistry::Register<Button>();
  ::Engine::RegisterPlatformCameraTypes();
  ::Engine::RegisterPlatformTextTypes();
  // Declared in the Core namespace although its header sits under kit/text.
  Tellwick::Kit::Core::RegisterKitTextTypes();
  Engine::TypeRegistry::Register<CanvasHelper>();
  Engine::TypeRegistry::Register<UiJoystickController>();
  // This bar and the next two share the progress value and onChanged of ProgressBarBase and differ
  // in display: the first resizes a rectangle on reload, the second sets an image's fill amount,
  // the third adds nothing to the base.
  Engine::TypeRegistry::Register<ProgressBar>();
  Engine::TypeRegistry::Register<SimpleFillProgressBar>();
  Engine::TypeRegistry::Register<RadialProgressBarBase>();
  // Drives its bar through a ProgressBarBase reference, so it can be paired with any of the three
  // bars above.
  Engine::TypeRegistry::Register<SliderUiElementExtension>();
  Engine::TypeRegistry::Register<GameItemUiElementExtension>();
  Engine::TypeRegistry::Register<GameItemItemInfoUiElementExtension>();
  Engine::TypeRegistry::Register<RewardView>();
  Engine::TypeRegistry::Register<SpawnUiItemsController>();
  Engine::TypeRegistry::Register<SpawnAttractUiItemsController>();
  Engine::TypeRegistry::Register<Views::LoadingView>();
  Engine::TypeRegistry::Register<ReviewPrompt>();
  Engine::TypeRegistry::Register<ToggleButton>();
  Engine::TypeRegistry::Register<SimpleToggleButton>();
  Engine::TypeRegistry::Register<SwitchToggleButton>();
  Engine::TypeRegistry::Register<TabViewUiElementExtension>();
  // Core is found in the enclosing Tellwick::Kit, so this type lives in Tellwick::Kit::Core::Ui,
  // unlike its neighbours.
  Engine::TypeRegistry::Register<Core::Ui::VariableTextExtension>();
  Engine::TypeRegistry::Register<ValueTextExtension>();
  Engine::TypeRegistry::Register<RandomTextFromListTextExtension>();
  Engine::TypeRegistry::Register<ProgressBarTextExtension>();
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
  Engine::TypeRegistry::Register<UiElementsPreview>();
}

}  // namespace Tellwick::Kit::Ui
