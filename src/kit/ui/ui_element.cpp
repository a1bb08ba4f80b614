/*
 * Keeps an element's cached components, its lock and highlight states, and its list of extensions.
 * Creation and each enable repeat the lookups and raise both states again; enabling also enters
 * the element in the UiManager, and disabling takes it out. Reload travels from the element to its
 * extensions.
 */
#include "kit/ui/ui_element.h"

#include <algorithm>

#include "kit/core/utils/utils.h"
#include "kit/ui/ui_element_effect_extension.h"
#include "kit/ui/ui_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Ui {

void UiElement::OnCreate() {
  Super::OnCreate();
  Initialize();
  effectExtension = GetComponent<UiElementEffectExtension>();
}

void UiElement::OnEnabled() {
  Super::OnEnabled();
  Initialize();
  UiManager::LazyInstance()->Add(this);
}

void UiElement::OnDisabled() {
  // The trigger's own disable step is skipped on purpose: the press state is cleared at enable.
  Engine::EventTrigger::OnDisabled();
  // Instance can yield null, unlike the lazy access used on enabling; with no manager there is
  // nothing to leave.
  if (UiManager* manager = UiManager::Instance()) manager->Remove(this);
}

void UiElement::Initialize() {
  UiManager::LazyInstance();
  canvas = GetSceneObject()->GetComponentInParent<Engine::Canvas>();
  canvasHelper = canvas ? CanvasHelper::Of(*canvas->GetSceneObject()) : nullptr;
  canvasGroup = Tellwick::Kit::Core::Utils::RequireComponent<Engine::CanvasGroup>(GetSceneObject());
  rt = GetComponent<Engine::RectTransform>();
  // An object at the root has no parent transform, which leaves parentRt null.
  Engine::Transform* parent = GetTransform()->GetParent();
  parentRt = parent != nullptr ? parent->GetSceneObject()->GetComponent<Engine::RectTransform>() : nullptr;
  onLockedChanged.Raise(this, locked);
  onHighlightChanged.Raise(this, isHighlighted);
  Initialized(true);
}

void UiElement::Reload() {
  onReload.Raise();
  // The index is checked against the current size on each pass, so an extension registered during
  // a Reload does not invalidate the loop and is reached in the same pass. Empty references are
  // skipped.
  for (std::size_t i = 0; i < extensions.size(); ++i)
    if (UiElementExtension* extension = extensions[i].Get()) extension->Reload();
}

void UiElement::Locked(bool value) {
  // Stored before the event is raised, so a listener that asks Locked() sees the new value.
  locked = value;
  onLockedChanged.Raise(this, value);
}

void UiElement::Highlighted(bool value) {
  isHighlighted = value;
  onHighlightChanged.Raise(this, value);
}

void UiElement::AddExtension(UiElementExtension* extension) {
  if (extension == nullptr) return;
  // Compares by identity, so two extensions of the same type can both be registered.
  const bool present = std::any_of(extensions.begin(), extensions.end(),
                                   [extension](const auto& entry) { return entry.Get() == extension; });
  const std::string_view kind = extension->GetType().ShortName();
  if (present) {
    Engine::Log::Info(GetSceneObject(), "Ui Element Extension already added. [{0}]-[{1}]",
                      GetSceneObject()->GetName(), kind);
    return;
  }
  extensions.emplace_back(extension);
  Engine::Log::Info(GetSceneObject(), "Ui Elements Extension added. [{0}]-[{1}]", GetSceneObject()->GetName(),
                    kind);
}

void UiElement::RemoveExtension(UiElementExtension* extension) {
  auto it = std::find_if(extensions.begin(), extensions.end(),
                         [extension](const auto& entry) { return entry.Get() == extension; });
  if (it != extensions.end()) extensions.erase(it);
}

}  // namespace Tellwick::Kit::Ui
