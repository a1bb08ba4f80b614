#pragma once
// Shows the screens the local services put over the game: the full-screen ad while one is shown,
// and the store's review prompt while a review flow runs. Buttons on them name the authored
// actions "CloseAd" (the close button) and "ClickAd" (the ad itself).

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace Mossbank::Galeway {

enum class ServiceScreenKind : int { Ad = 0, ReviewPrompt = 1 };

class ServiceScreen : public Engine::Behaviour {
  ENGINE_OBJECT(ServiceScreen, "Mossbank.Galeway.ServiceScreen", Engine::Behaviour)
 public:
  ServiceScreenKind shows = ServiceScreenKind::Ad;
  // Active exactly while the service's screen is up.
  Engine::Ref<Engine::SceneObject> screen;

  static void DeclareFields(Engine::Fields<ServiceScreen>& f) {
    f.Add("shows", &ServiceScreen::shows);
    f.Add("screen", &ServiceScreen::screen);
  }

  void OnCreate() override;
  void Show(bool shown);

  static void RegisterActions();
};

}  // namespace Mossbank::Galeway

ENGINE_ENUM(Mossbank::Galeway::ServiceScreenKind, {"Ad", 0}, {"ReviewPrompt", 1})
