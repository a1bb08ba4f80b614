#include "game_content/splash_title_motion.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace Mossbank::Galeway {

namespace {

// The title grows over this share of the sequence; the tagline fades in over the next.
constexpr float kGrowShare = 0.45f;
constexpr float kFadeShare = 0.3f;

}  // namespace

float SplashTitleMotion::TitleScale(float t) {
  const float u = std::clamp(t / kGrowShare, 0.0f, 1.0f) - 1.0f;
  // Ease out with an overshoot of about a tenth before it settles at 1.
  constexpr float kBack = 1.7f;
  return 0.4f + 0.6f * (1.0f + u * u * ((kBack + 1.0f) * u + kBack));
}

float SplashTitleMotion::TaglineAlpha(float t) {
  return std::clamp((t - kGrowShare) / kFadeShare, 0.0f, 1.0f);
}

void SplashTitleMotion::OnEnabled() {
  Behaviour::OnEnabled();
  Pose(0.0f);
}

void SplashTitleMotion::OnFrame() {
  Behaviour::OnFrame();
  const SplashSequence* clock = sequence.Get();
  if (!clock) return;
  Pose(clock->duration > 0.0f ? clock->Elapsed() / clock->duration : 1.0f);
}

void SplashTitleMotion::Pose(float t) {
  if (title) {
    const float scale = TitleScale(t);
    title->GetSceneObject()->GetTransform()->SetLocalScale({scale, scale, 1.0f});
  }
  if (tagline) {
    Engine::Color colour = tagline->GetColor();
    colour.a = TaglineAlpha(t);
    tagline->SetColor(colour);
  }
}

}  // namespace Mossbank::Galeway
