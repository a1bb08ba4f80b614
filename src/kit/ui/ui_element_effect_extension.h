#pragma once
// Plays an element's effects on its events: the enable effect when it is enabled, the down effect
// on a press and its undo on the release, the click effect on a click, and the on or off effect
// when the element's toggle changes (OnToggleChanged). The toggle is followed only while this
// extension is enabled. Every start first stops whatever the extension was
// running (KillAll), so effects never overlap on one element; only a release during another
// effect's forward play is ignored, so it is not cut short.

#include <string_view>
#include <vector>

#include "kit/ui/ui_effect.h"
#include "kit/ui/ui_element_extension.h"
#include "platform/core/fields.h"
#include "platform/core/routine.h"
#include "platform/ui_events/pointer_event_data.h"

namespace Tellwick::Kit::Core {
class PointerEventTrigger;
}

namespace Tellwick::Kit::Ui {

class ToggleButton;

// The hook for effects kept as assets; the kit ships no concrete one.
class UiEffectAsset : public Engine::Asset {
  ENGINE_OBJECT(UiEffectAsset, "Tellwick.Kit.Ui.UiEffectAsset", Engine::Asset)
 public:
  bool infinite = false;
  static void DeclareFields(Engine::Fields<UiEffectAsset>& f) { f.Add("infinite", &UiEffectAsset::infinite); }
  virtual Engine::Routine _PlayEffect(Tellwick::Kit::Ui::UiElement* uiElement) = 0;
  virtual Engine::Routine _Undo(Tellwick::Kit::Ui::UiElement* uiElement) = 0;
};

class UiElementEffectExtension : public UiElementExtension {
  ENGINE_OBJECT(UiElementEffectExtension, "Tellwick.Kit.Ui.UiElementEffectExtension", UiElementExtension)
 public:
  UiEffect* currentUiEffect = nullptr;
  UiEffect enableUiEffect;
  UiEffect enterUiEffect;
  UiEffect downUiEffect;
  UiEffect clickUiEffect;
  UiEffect onUiEffect;
  UiEffect offUiEffect;
  std::vector<UiEffect> effects;
  Engine::Ref<UiEffectAsset> enableUiEffectAsset;
  Engine::Ref<UiEffectAsset> enterUiEffectAsset;
  Engine::Ref<UiEffectAsset> downUiEffectAsset;
  Engine::Ref<UiEffectAsset> clickUiEffectAsset;
  Engine::Ref<UiEffectAsset> onUiEffectAsset;
  Engine::Ref<UiEffectAsset> offUiEffectAsset;
  std::vector<Engine::Ref<UiEffectAsset>> effectAssets;
  Engine::RoutineHandle enableHandle;
  Engine::RoutineHandle enterHandle;
  Engine::RoutineHandle upDownHandle;
  Engine::RoutineHandle clickHandle;
  Engine::RoutineHandle onHandle;
  Engine::RoutineHandle offHandle;
  Engine::RoutineHandle otherHandle;

  static void DeclareFields(Engine::Fields<UiElementEffectExtension>& f) {
    f.Add("enableUiEffect", &UiElementEffectExtension::enableUiEffect);
    f.Add("enterUiEffect", &UiElementEffectExtension::enterUiEffect);
    f.Add("downUiEffect", &UiElementEffectExtension::downUiEffect);
    f.Add("clickUiEffect", &UiElementEffectExtension::clickUiEffect);
    f.Add("onUiEffect", &UiElementEffectExtension::onUiEffect);
    f.Add("offUiEffect", &UiElementEffectExtension::offUiEffect);
    f.Add("effects", &UiElementEffectExtension::effects);
    f.Add("enableUiEffectAsset", &UiElementEffectExtension::enableUiEffectAsset);
    f.Add("enterUiEffectAsset", &UiElementEffectExtension::enterUiEffectAsset);
    f.Add("downUiEffectAsset", &UiElementEffectExtension::downUiEffectAsset);
    f.Add("clickUiEffectAsset", &UiElementEffectExtension::clickUiEffectAsset);
    f.Add("onUiEffectAsset", &UiElementEffectExtension::onUiEffectAsset);
    f.Add("offUiEffectAsset", &UiElementEffectExtension::offUiEffectAsset);
    f.Add("effectAssets", &UiElementEffectExtension::effectAssets);
  }

  // Plays effects[index]; nothing for an index outside the list.
  void PlayEffect(int index);
  // Plays the first of effects named effectName; an empty handle when none is.
  Engine::RoutineHandle PlayEffect(std::string_view effectName);
  // Resets the current effect's undo clock and stops every effect routine of this extension.
  void KillAll();
  // Plays onUiEffect when the toggle went on, offUiEffect when it went off.
  void OnToggleChanged(bool isOn);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 protected:
  void Initialization() override;

 private:
  void OnElementEnabled(Tellwick::Kit::Core::PointerEventTrigger* source);
  void OnElementDown(Tellwick::Kit::Core::PointerEventTrigger* source,
                     const Engine::PointerEventData& eventData);
  void OnElementUp(Tellwick::Kit::Core::PointerEventTrigger* source,
                   const Engine::PointerEventData& eventData);
  void OnElementClick(Tellwick::Kit::Core::PointerEventTrigger* source,
                      const Engine::PointerEventData& eventData);
  void OnToggleButtonChanged(ToggleButton* toggle);
  // Listens to the element's toggle, once however often it is called; the toggle may be added
  // to the object after this extension.
  void FollowToggle();
  void UnfollowToggle();
  Engine::RoutineHandle Start(UiEffect& effect);

  Engine::Ref<ToggleButton> _followedToggle;
};

}  // namespace Tellwick::Kit::Ui
