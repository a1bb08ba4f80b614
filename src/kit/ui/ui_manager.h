#pragma once
// Reloads every enabled UiElement once its refreshRate frames have passed since its last reload
// (a rate of 0 or less: every frame). Elements join on enable and leave on disable.

#include <vector>

#include "kit/core/init/singleton_mb.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Ui {

class UiElement;

class UiManager : public Tellwick::Kit::Core::SingletonMb<UiManager> {
  ENGINE_OBJECT(UiManager, "Tellwick.Kit.Ui.UiManager", Tellwick::Kit::Core::SingletonMb<UiManager>)
 public:
  std::vector<Engine::Ref<UiElement>> uiElements;

  void Add(UiElement* element);
  void Remove(UiElement* element);

  void OnFrame() override;

 private:
  // Reloads may enable or disable elements, so the walk goes over a copy kept between frames.
  std::vector<Engine::Ref<UiElement>> _walk;
};

}  // namespace Tellwick::Kit::Ui
