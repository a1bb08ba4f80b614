#pragma once
// The splash's short animation, driven by the splash sequence's clock: the title grows in with a
// small overshoot, then the tagline fades in under it.

#include "game_content/splash_sequence.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Mossbank::Galeway {

class SplashTitleMotion final : public Engine::Behaviour {
  ENGINE_OBJECT(SplashTitleMotion, "Mossbank.Galeway.SplashTitleMotion", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<SplashTitleMotion>& f) {
    f.Add("sequence", &SplashTitleMotion::sequence);
    f.Add("title", &SplashTitleMotion::title);
    f.Add("tagline", &SplashTitleMotion::tagline);
  }

  Engine::Ref<SplashSequence> sequence;
  Engine::Ref<Engine::RectTransform> title;
  Engine::Ref<Engine::Graphic> tagline;

  // The title's scale and the tagline's opacity at fraction t (0..1) of the sequence.
  static float TitleScale(float t);
  static float TaglineAlpha(float t);

  void OnEnabled() override;
  void OnFrame() override;

 private:
  void Pose(float t);
};

}  // namespace Mossbank::Galeway
