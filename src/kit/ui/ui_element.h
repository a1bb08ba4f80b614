#pragma once
// The kit's interactive screen element: a pointer event trigger with a lock state, a highlight
// state, a registry of extensions and a reload that the UiManager runs every refreshRate frames.
//
// Extensions are components on the same object derived from UiElementExtension; they register
// themselves when their initialization is requested and are reloaded with the element in the
// order they registered:
//
//   class Badge : public UiElementExtension {
//     ENGINE_OBJECT(Badge, "Game.Badge", UiElementExtension)
//    protected:
//     void Initialization() override { UiElement()->onClick.Add(this, &Badge::OnClicked); }
//    public:
//     void Reload() override { /* refresh the display; runs every refreshRate frames */ }
//   };
//
// The lock never blocks pointer input: it is a state that listeners and extensions act on.

#include <cstdint>
#include <vector>

#include "kit/core/init/i_initialized.h"
#include "kit/ui/canvas_helper.h"
#include "kit/ui/i_reload.h"
#include "kit/ui/pointer_event_trigger.h"
#include "kit/ui/ui_element_extension.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace Tellwick::Kit::Ui {

class UiElementEffectExtension;

class UiElement : public Tellwick::Kit::Core::PointerEventTrigger,
                  public Tellwick::Kit::Core::IReload,
                  public Tellwick::Kit::Core::IInitialized {
  ENGINE_OBJECT(UiElement, "Tellwick.Kit.Ui.UiElement", Tellwick::Kit::Core::PointerEventTrigger)
 public:
  using StateEvent = Engine::Event<Tellwick::Kit::Core::PointerEventTrigger*, bool>;

  std::int32_t refreshRate = 1;
  std::int64_t lastRefresh = 0;
  StateEvent onHighlightChanged;
  StateEvent onLockedChanged;
  Engine::Event<> onReload;
  bool locked = false;
  bool isHighlighted = false;
  // Both null for an element on no canvas; its extensions then read no canvas scale.
  Engine::Ref<Engine::Canvas> canvas;
  Engine::Ref<CanvasHelper> canvasHelper;
  Engine::Ref<Engine::CanvasGroup> canvasGroup;
  Engine::Ref<Engine::RectTransform> rt;
  Engine::Ref<Engine::RectTransform> parentRt;
  Engine::Ref<UiElementEffectExtension> effectExtension;
  std::vector<Engine::Ref<UiElementExtension>> extensions;

  static void DeclareFields(Engine::Fields<UiElement>& f) {
    f.Add("refreshRate", &UiElement::refreshRate);
    f.Add("locked", &UiElement::locked);
    f.Add("isHighlighted", &UiElement::isHighlighted);
  }

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

  // Raises onReload, then reloads every registered extension once, in registration order.
  void Reload() override;
  bool Initialized() const override { return _initialized; }
  void Initialized(bool value) override { _initialized = value; }
  // Finds the canvas, its helper (added to the canvas when missing), group and rectangles again and re-raises
  // the lock and highlight states, so listeners that attached early see them; it repeats in full on every
  // call.
  void Initialize() override;

  bool Locked() const { return locked; }
  // Raises onLockedChanged on every set, also when the value is unchanged.
  void Locked(bool value);
  bool Highlighted() const { return isHighlighted; }
  void Highlighted(bool value);
  void OnHighlightChanged() { onHighlightChanged.Raise(this, isHighlighted); }

  // Refuses (with a log line) an extension that is registered already.
  void AddExtension(UiElementExtension* extension);
  void RemoveExtension(UiElementExtension* extension);
  // The first registered extension that is a T, or null.
  template <class T>
  T* GetExtension() const;

 private:
  bool _initialized = false;
};

template <class T>
T* UiElement::GetExtension() const {
  for (const auto& entry : extensions)
    if (UiElementExtension* extension = entry.Get(); extension && extension->GetType().IsA(T::StaticType()))
      return static_cast<T*>(extension);
  return nullptr;
}

}  // namespace Tellwick::Kit::Ui
