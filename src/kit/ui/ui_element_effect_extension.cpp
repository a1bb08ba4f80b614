/*
 * Turns the element's events into effect routines that run on this extension. Initialization
 * subscribes to enable, press, release and click, while the toggle is followed only once the
 * extension is both initialized and enabled. The press, click and toggle handlers stop what is
 * running, point currentUiEffect at the new effect and start it. The release handler reads that
 * pointer to decide whether it may interrupt, so it has to be set with each of these starts.
 */
#include "kit/ui/ui_element_effect_extension.h"

#include "kit/ui/toggles/toggle_button.h"
#include "kit/ui/ui_element.h"

namespace Tellwick::Kit::Ui {

void UiElementEffectExtension::Initialization() {
  UiElementExtension::Initialization();
  enterUiEffect.name = "enter";
  enableUiEffect.name = "enable";
  downUiEffect.name = "down";
  clickUiEffect.name = "click";
  Tellwick::Kit::Ui::UiElement* element = UiElement();
  if (element == nullptr) return;
  // Removing before adding keeps a single subscription when Initialization runs more than once;
  // the pairs below do the same.
  element->onEnable.Remove(this, &UiElementEffectExtension::OnElementEnabled);
  element->onEnable.Add(this, &UiElementEffectExtension::OnElementEnabled);
  // An element that is already enabled has raised onEnable before this listener existed, so the
  // effect is started here.
  if (element->IsEnabled()) enableHandle = Start(enableUiEffect);
  element->onDown.Remove(this, &UiElementEffectExtension::OnElementDown);
  element->onDown.Add(this, &UiElementEffectExtension::OnElementDown);
  element->onUp.Remove(this, &UiElementEffectExtension::OnElementUp);
  element->onUp.Add(this, &UiElementEffectExtension::OnElementUp);
  element->onClick.Remove(this, &UiElementEffectExtension::OnElementClick);
  element->onClick.Add(this, &UiElementEffectExtension::OnElementClick);
  // On a disabled extension the toggle is left alone until OnEnabled follows it.
  if (IsActiveAndEnabled()) FollowToggle();
  downUiEffect.Initialize();
}

void UiElementEffectExtension::OnEnabled() {
  Super::OnEnabled();
  // Before initialization this is skipped, because Initialization follows the toggle itself.
  if (isInitialized()) FollowToggle();
}

void UiElementEffectExtension::OnDisabled() {
  Super::OnDisabled();
  UnfollowToggle();
}

void UiElementEffectExtension::OnDestroyed() {
  Super::OnDestroyed();
  UnfollowToggle();
}

void UiElementEffectExtension::FollowToggle() {
  Tellwick::Kit::Ui::UiElement* element = uiElement.Get();
  if (element == nullptr) return;
  // Registered extensions are searched first; the component lookup then covers a toggle on the
  // object that has not registered yet.
  ToggleButton* toggle = element->GetExtension<ToggleButton>();
  if (toggle == nullptr) toggle = element->GetComponent<ToggleButton>();
  // Also runs when no toggle is found but one was followed before, so the old listener does not
  // linger.
  if (toggle != _followedToggle.Get()) UnfollowToggle();
  if (toggle == nullptr) return;
  toggle->onChanged.Remove(this, &UiElementEffectExtension::OnToggleButtonChanged);
  toggle->onChanged.Add(this, &UiElementEffectExtension::OnToggleButtonChanged);
  _followedToggle = toggle;
}

void UiElementEffectExtension::UnfollowToggle() {
  if (ToggleButton* toggle = _followedToggle.Get())
    toggle->onChanged.Remove(this, &UiElementEffectExtension::OnToggleButtonChanged);
  _followedToggle = nullptr;
}

void UiElementEffectExtension::OnToggleButtonChanged(ToggleButton* toggle) { OnToggleChanged(toggle->On()); }

Engine::RoutineHandle UiElementEffectExtension::Start(UiEffect& effect) {
  // On an inactive object no routine is started and the handle comes back empty. Callers have
  // already run KillAll by then.
  if (GetSceneObject() == nullptr || !GetSceneObject()->IsActiveInHierarchy()) return {};
  return StartRoutine(effect.PlayEffect(this));
}

void UiElementEffectExtension::KillAll() {
  if (currentUiEffect != nullptr) currentUiEffect->t = 0.0f;
  // Effects run nothing but their routines on this extension, curve animations included.
  StopAllRoutines();
}

void UiElementEffectExtension::OnElementEnabled(Tellwick::Kit::Core::PointerEventTrigger* source) {
  KillAll();
  enableHandle = Start(enableUiEffect);
}

void UiElementEffectExtension::OnElementDown(Tellwick::Kit::Core::PointerEventTrigger* source,
                                             const Engine::PointerEventData& eventData) {
  const Tellwick::Kit::Ui::UiElement* element = uiElement.Get();
  // Returns ahead of KillAll, so a press that the lock rejects leaves the running effect
  // untouched.
  if (element != nullptr && element->Locked() && !downUiEffect.playWhenLocked) return;
  KillAll();
  currentUiEffect = &downUiEffect;
  upDownHandle = Start(downUiEffect);
}

void UiElementEffectExtension::OnElementUp(Tellwick::Kit::Core::PointerEventTrigger* source,
                                           const Engine::PointerEventData& eventData) {
  // For example, a click effect that is active with undo false plays on and the release returns
  // here. The down effect never blocks its own release, so a short press goes straight from its
  // forward play to its undo.
  if (currentUiEffect != nullptr && currentUiEffect != &downUiEffect && currentUiEffect->active &&
      !currentUiEffect->undo)
    return;
  KillAll();
  currentUiEffect = &downUiEffect;
  // Start only plays forward, so the undo repeats its test for an active object.
  if (GetSceneObject() != nullptr && GetSceneObject()->IsActiveInHierarchy())
    upDownHandle = StartRoutine(downUiEffect.Undo());
}

void UiElementEffectExtension::OnElementClick(Tellwick::Kit::Core::PointerEventTrigger* source,
                                              const Engine::PointerEventData& eventData) {
  const Tellwick::Kit::Ui::UiElement* element = uiElement.Get();
  if (element != nullptr && element->Locked() && !clickUiEffect.playWhenLocked) return;
  KillAll();
  currentUiEffect = &clickUiEffect;
  clickHandle = Start(clickUiEffect);
}

void UiElementEffectExtension::OnToggleChanged(bool isOn) {
  KillAll();
  if (isOn) {
    currentUiEffect = &onUiEffect;
    onHandle = Start(onUiEffect);
  } else {
    currentUiEffect = &offUiEffect;
    offHandle = Start(offUiEffect);
  }
}

void UiElementEffectExtension::PlayEffect(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= effects.size()) return;
  KillAll();
  // Points into the effects vector, so the list must not be resized while this pointer is in use.
  currentUiEffect = &effects[static_cast<std::size_t>(index)];
  otherHandle = Start(*currentUiEffect);
}

Engine::RoutineHandle UiElementEffectExtension::PlayEffect(std::string_view effectName) {
  for (std::size_t i = 0; i < effects.size(); ++i)
    if (effects[i].name == effectName) {
      // The index overload stores its routine in otherHandle, which is why that is returned. With
      // names a, b, b, asking for b plays index 1. On an inactive object the returned handle is
      // empty.
      PlayEffect(static_cast<int>(i));
      return otherHandle;
    }
  return {};
}

}  // namespace Tellwick::Kit::Ui
