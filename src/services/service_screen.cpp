/*
 * Switches one screen object on and off as the ad or review service opens and closes its view. The
 * shows field picks the service once, at creation, and the callbacks then go through Show. The two
 * actions only call the ad service and do not touch the screen themselves.
 */
#include "services/service_screen.h"

#include "platform/services/local_services.h"
#include "platform/ui_events/event_trigger.h"

namespace Mossbank::Galeway {

void ServiceScreen::OnCreate() {
  Engine::Behaviour::OnCreate();
  // Starts hidden, whatever state the scene data gave the screen.
  Show(false);
  Engine::LocalServices& services = Engine::LocalServices::Get();
  if (shows == ServiceScreenKind::Ad) {
    services.Ads().onViewOpened.Add(this, [this](Engine::AdKind) { Show(true); });
    services.Ads().onViewClosed.Add(this, [this] { Show(false); });
  } else {
    // Any kind other than Ad ends up here.
    services.Review().onPromptOpened.Add(this, [this] { Show(true); });
    services.Review().onPromptClosed.Add(this, [this] { Show(false); });
  }
}

void ServiceScreen::Show(bool shown) {
  // An unset screen makes this do nothing.
  if (Engine::SceneObject* object = screen.Get()) object->SetActive(shown);
}

void ServiceScreen::RegisterActions() {
  Engine::EventTrigger::RegisterAction(
      "CloseAd", [](Engine::Object&, const std::string&, const Engine::PointerEventData&) {
        Engine::LocalServices::Get().Ads().CloseShownAd();
      });
  Engine::EventTrigger::RegisterAction(
      "ClickAd", [](Engine::Object&, const std::string&, const Engine::PointerEventData&) {
        Engine::LocalServices::Get().Ads().ClickShownAd();
      });
}

}  // namespace Mossbank::Galeway
