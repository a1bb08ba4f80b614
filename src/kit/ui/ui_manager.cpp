/*
 * Keeps the elements that want refreshing and, each frame, reloads those that are due. Add and
 * Remove edit the list, and OnFrame walks a snapshot of it, so a reload that edits the list leaves
 * the walk's iterators valid.
 */
#include "kit/ui/ui_manager.h"

#include <algorithm>

#include "kit/ui/ui_element.h"
#include "platform/core/time.h"

namespace Tellwick::Kit::Ui {

void UiManager::Add(UiElement* element) { uiElements.emplace_back(element); }

void UiManager::Remove(UiElement* element) {
  auto it = std::find_if(uiElements.begin(), uiElements.end(),
                         [element](const Engine::Ref<UiElement>& entry) { return entry.Get() == element; });
  if (it != uiElements.end()) uiElements.erase(it);
}

void UiManager::OnFrame() {
  Super::OnFrame();
  const std::int64_t frame = Engine::Time::FrameCount();
  _walk.assign(uiElements.begin(), uiElements.end());
  for (const auto& entry : _walk) {
    UiElement* element = entry.Get();
    // One disabled by an earlier reload this frame has left the list and is skipped.
    if (element == nullptr || !element->IsActiveAndEnabled()) continue;
    if (frame >= element->lastRefresh + element->refreshRate) {
      // Stamped before Reload. With a refreshRate of 30, a reload at frame 100 makes frame 130 the
      // next one due.
      element->lastRefresh = frame;
      element->Reload();
    }
  }
}

}  // namespace Tellwick::Kit::Ui
