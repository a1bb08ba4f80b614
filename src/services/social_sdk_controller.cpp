/*
 * Starts the social SDK, or only reports the app as active when the SDK is already initialized.
 * Initialize takes two callbacks: one finishes the start-up in InitCallback, the other stops and
 * resumes game time through OnHideGame.
 */
#include "services/social_sdk_controller.h"

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/services/social_sdk.h"

namespace Mossbank::Galeway {

void SocialSdkController::OnCreate() {
  Engine::Behaviour::OnCreate();
  Engine::SocialSdk& sdk = Engine::SocialSdk::Current();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    return;
  }
  Engine::Log::Info("Initializing the social SDK.");
  // The SDK may call back after this component is gone; the handle tells.
  Engine::ObjectHandle self = Handle();
  sdk.Initialize(
      [self] {
        // A handle that no longer resolves to this type gives null, and the callback is dropped.
        if (auto* controller = dynamic_cast<SocialSdkController*>(Engine::Object::Resolve(self)))
          controller->InitCallback();
      },
      [self](bool isGameShown) {
        if (auto* controller = dynamic_cast<SocialSdkController*>(Engine::Object::Resolve(self)))
          controller->OnHideGame(isGameShown);
      });
}

void SocialSdkController::InitCallback() {
  Engine::SocialSdk& sdk = Engine::SocialSdk::Current();
  // Being called back does not by itself mean success, so the state is asked for before
  // activating.
  if (sdk.IsInitialized()) {
    Engine::Log::Info("The social SDK is initialized.");
    sdk.ActivateApp();
  } else {
    Engine::Log::Warning("The social SDK failed to initialize.");
  }
}

void SocialSdkController::OnHideGame(bool isGameShown) {
  // Shown gives a scale of 1; hidden gives 0, which stops scaled game time.
  Engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace Mossbank::Galeway
