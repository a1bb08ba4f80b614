/*
 * Applies an effect's instant changes first, then runs its scale, move and alpha curves as
 * separate routines on the caller's behaviour. Initialize has to come before the first PlayEffect,
 * because Undo writes back the sprite and colours recorded there. PlayEffect stays active until
 * the last of its curve routines stops running. Each of those keeps its own clock c, apart from
 * the member t that Undo uses.
 */
#include "kit/ui/ui_effect.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Ui {

namespace {

// Static so that X and Alpha can return a reference that outlives the call.
const Engine::KeyframedCurve& NoCurve() {
  static const Engine::KeyframedCurve empty;
  return empty;
}

// A null handle, left by an empty settings list, counts as finished.
bool Running(Engine::RoutineHandle handle) {
  return !handle.IsNull() && Engine::Runtime::Current().Routines().IsRunning(handle);
}

}  // namespace

const Engine::KeyframedCurve& UiEffect::MoveSetting::X() const {
  if (custom) return x;
  return asset ? asset->x : NoCurve();
}

float UiEffect::MoveSetting::GetMaxT() const {
  // The y and z curves count too, so a move lasts as long as its longest curve, even after x has
  // reached its last key.
  if (custom) return std::max({x.LastKeyTime(), y.LastKeyTime(), z.LastKeyTime()});
  if (!asset) return 0.0f;
  return std::max({asset->x.LastKeyTime(), asset->y.LastKeyTime(), asset->z.LastKeyTime()});
}

const Engine::KeyframedCurve& UiEffect::AlphaSetting::Alpha() const {
  if (custom) return alpha;
  return asset ? asset->alpha : NoCurve();
}

// Reads the current look, so running it while the effect is applied would record the changed
// sprite and tints as the originals.
void UiEffect::Initialize() {
  if (changeSprite)
    if (const Engine::Image* target = image.Get()) _originalSprite = target->Sprite();
  for (TintImageSetting& setting : tintImageSettings)
    if (const Engine::Image* target = setting.image.Get()) setting._originalColor = target->GetColor();
  for (TintTextSetting& setting : tintTextSettings)
    if (const Engine::Graphic* target = setting.text.Get()) setting._originalColor = target->GetColor();
}

Engine::Routine UiEffect::PlayEffect(Engine::Behaviour* runner) {
  Engine::Log::Info("Playing effect: {0}", name);
  active = true;
  undo = false;
  t = 0.0f;
  if (changeSprite)
    if (Engine::Image* target = image.Get()) target->SetSprite(spriteToChange);
  for (const TintImageSetting& setting : tintImageSettings)
    if (Engine::Image* target = setting.image.Get()) target->SetColor(setting.color);
  for (const TintTextSetting& setting : tintTextSettings)
    if (Engine::Graphic* target = setting.text.Get()) target->SetColor(setting.color);
  for (const auto& object : disableObjects)
    if (Engine::SceneObject* target = object.Get()) target->SetActive(false);
  // Runs after the disabling loop, so an object in both lists ends up active.
  for (const auto& object : enableObjects)
    if (Engine::SceneObject* target = object.Get()) target->SetActive(true);

  Engine::RoutineHandle scale;
  Engine::RoutineHandle move;
  Engine::RoutineHandle fade;
  if (!scaleSettings.empty()) scale = runner->StartRoutine(ScaleAnimation());
  if (!moveSettings.empty()) move = runner->StartRoutine(MoveAnimation());
  if (!alphaSettings.empty()) fade = runner->StartRoutine(AlphaAnimation());
  while (Running(scale) || Running(move) || Running(fade)) co_await Engine::NextFrame();
  active = false;
  Engine::Log::Info("Finished effect: {0}", name);
}

Engine::Routine UiEffect::ScaleAnimation() {
  float length = 0.0f;
  for (const ScaleSetting& setting : scaleSettings) length = std::max(length, setting.curve.LastKeyTime());
  Engine::Log::Info("Effect MaxT {0}", length);
  float c = 0.0f;
  for (;;) {
    bool done = true;
    const float dt = Engine::Time::DeltaTime();
    c += dt;
    if (!loop) c = std::clamp(c, 0.0f, length);
    for (const ScaleSetting& setting : scaleSettings) {
      const float settingLength = setting.curve.LastKeyTime();
      // With one 0.5 s curve and 0.125 s frames, c goes to 0.125 and 0.25 in the first frame, then
      // 0.375 and 0.5 in the second, which finishes it.
      c = std::clamp(c + dt, 0.0f, settingLength);
      // The scale is absolute and equal on all axes: a curve value of 1.2 gives (1.2, 1.2, 1.2),
      // whatever scale the target had before.
      if (Engine::Transform* target = setting.target.Get())
        target->SetLocalScale(Engine::Vector3(1, 1, 1) * setting.curve(c));
      Engine::Log::Info("Effect t: {0}", c);
      if (c < settingLength) done = false;
    }
    // Waits before testing done, so the final value stands for a frame before the routine ends.
    co_await Engine::NextFrame();
    if (done) break;
  }
}

Engine::Routine UiEffect::MoveAnimation() {
  float length = 0.0f;
  for (const MoveSetting& setting : moveSettings) length = std::max(length, setting.GetMaxT());
  Engine::Log::Info("Effect MaxT {0}", length);
  float c = 0.0f;
  for (;;) {
    bool done = true;
    const float dt = Engine::Time::DeltaTime();
    c += dt;
    if (!loop) c = std::clamp(c, 0.0f, length);
    for (const MoveSetting& setting : moveSettings) {
      const float settingLength = setting.GetMaxT();
      c = std::clamp(c + dt, 0.0f, settingLength);
      // A setting without a target writes nothing but still advances the clock and counts towards
      // done.
      if (Engine::RectTransform* target = setting.targetRt.Get())
        target->SetAnchoredPosition({setting.X()(c), 0.0f});
      if (c < settingLength) done = false;
    }
    co_await Engine::NextFrame();
    if (done) break;
  }
}

Engine::Routine UiEffect::AlphaAnimation() {
  float length = 0.0f;
  for (const AlphaSetting& setting : alphaSettings) length = std::max(length, setting.GetMaxTime());
  Engine::Log::Info("Effect MaxT {0}", length);
  float c = 0.0f;
  for (;;) {
    bool done = true;
    const float dt = Engine::Time::DeltaTime();
    c += dt;
    if (!loop) c = std::clamp(c, 0.0f, length);
    for (const AlphaSetting& setting : alphaSettings) {
      // The bound is the longest fade, not this one's, so a shorter fade is also evaluated past
      // its last key. With fades of 0.25 s and 0.625 s and 0.125 s frames, the first frame
      // evaluates them at 0.25 and 0.375, the second both at 0.625.
      c = std::clamp(c + dt, 0.0f, length);
      if (Engine::CanvasGroup* target = setting.target.Get()) target->alpha = setting.Alpha()(c);
      if (c < setting.GetMaxTime()) done = false;
    }
    co_await Engine::NextFrame();
    if (done) break;
  }
}

Engine::Routine UiEffect::Undo() {
  Engine::Log::Info("Playing effect undo: {0}", name);
  active = true;
  undo = true;
  if (changeSprite)
    if (Engine::Image* target = image.Get()) target->SetSprite(_originalSprite);
  for (const TintImageSetting& setting : tintImageSettings)
    if (Engine::Image* target = setting.image.Get()) target->SetColor(setting._originalColor);
  for (const TintTextSetting& setting : tintTextSettings)
    if (Engine::Graphic* target = setting.text.Get()) target->SetColor(setting._originalColor);
  // Objects go to fixed states, not remembered ones: one that was already inactive before the
  // effect is active after the undo.
  for (const auto& object : disableObjects)
    if (Engine::SceneObject* target = object.Get()) target->SetActive(true);
  for (const auto& object : enableObjects)
    if (Engine::SceneObject* target = object.Get()) target->SetActive(false);
  // Without scale settings the undo completes without waiting for a frame.
  while (!scaleSettings.empty()) {
    bool done = true;
    for (const ScaleSetting& setting : scaleSettings) {
      t = std::clamp(t - Engine::Time::DeltaTime(), 0.0f, setting.curve.LastKeyTime());
      if (Engine::Transform* target = setting.target.Get())
        target->SetLocalScale(Engine::Vector3(1, 1, 1) * setting.curve(t));
      Engine::Log::Info("Effect t: {0}", t);
      if (t > 0.0f) done = false;
    }
    co_await Engine::NextFrame();
    if (done) break;
  }
  active = false;
  Engine::Log::Info("Finished effect undo: {0}", name);
}

}  // namespace Tellwick::Kit::Ui
