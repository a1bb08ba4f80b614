#pragma once
// An authored visual reaction of a screen element: a sprite swap, image and text tints, objects
// switched on and off, and scale, move and alpha curves. PlayEffect applies it and plays the
// curves; Undo restores what it changed and plays the scale curves back to their start (moves and
// fades stay where they are). Both are routines run on a behaviour that owns them.
//
// The forward scale, move and alpha clocks advance by the frame time once for the effect and once
// more per setting, so an effect with one setting plays its curve at twice real time.

#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/color.h"
#include "platform/math/keyframed_curve.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Tellwick::Kit::Ui {

class AlphaSettingAsset : public Engine::Asset {
  ENGINE_OBJECT(AlphaSettingAsset, "Tellwick.Kit.Ui.AlphaSettingAsset", Engine::Asset)
 public:
  Engine::KeyframedCurve alpha;
  static void DeclareFields(Engine::Fields<AlphaSettingAsset>& f) {
    f.Add("alpha", &AlphaSettingAsset::alpha);
  }
};

class MoveSettingAsset : public Engine::Asset {
  ENGINE_OBJECT(MoveSettingAsset, "Tellwick.Kit.Ui.MoveSettingAsset", Engine::Asset)
 public:
  Engine::KeyframedCurve x;
  Engine::KeyframedCurve y;
  Engine::KeyframedCurve z;
  static void DeclareFields(Engine::Fields<MoveSettingAsset>& f) {
    f.Add("x", &MoveSettingAsset::x);
    f.Add("y", &MoveSettingAsset::y);
    f.Add("z", &MoveSettingAsset::z);
  }
};

// Marks an effect that only swaps a sprite; it carries no data.
class ChangeSpriteEffect : public Engine::Asset {
  ENGINE_OBJECT(ChangeSpriteEffect, "Tellwick.Kit.Ui.ChangeSpriteEffect", Engine::Asset)
};

struct UiEffect {
  struct TintImageSetting {
    Engine::Ref<Engine::Image> image;
    Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color _originalColor{1.0f, 1.0f, 1.0f, 1.0f};
    static void DeclareFields(Engine::Fields<TintImageSetting>& f) {
      f.Add("image", &TintImageSetting::image);
      f.Add("color", &TintImageSetting::color);
    }
  };
  // Any graphic with a colour; labels are graphics.
  struct TintTextSetting {
    Engine::Ref<Engine::Graphic> text;
    Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color _originalColor{1.0f, 1.0f, 1.0f, 1.0f};
    static void DeclareFields(Engine::Fields<TintTextSetting>& f) {
      f.Add("text", &TintTextSetting::text);
      f.Add("color", &TintTextSetting::color);
    }
  };
  struct ScaleSetting {
    Engine::Ref<Engine::Transform> target;
    Engine::KeyframedCurve curve;
    static void DeclareFields(Engine::Fields<ScaleSetting>& f) {
      f.Add("target", &ScaleSetting::target);
      f.Add("curve", &ScaleSetting::curve);
    }
  };
  struct MoveSetting {
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::RectTransform> targetRt;
    Engine::Ref<MoveSettingAsset> asset;
    bool custom = false;
    Engine::KeyframedCurve x;
    Engine::KeyframedCurve y;
    Engine::KeyframedCurve z;
    static void DeclareFields(Engine::Fields<MoveSetting>& f) {
      f.Add("target", &MoveSetting::target);
      f.Add("targetRt", &MoveSetting::targetRt);
      f.Add("asset", &MoveSetting::asset);
      f.Add("custom", &MoveSetting::custom);
      f.Add("x", &MoveSetting::x);
      f.Add("y", &MoveSetting::y);
      f.Add("z", &MoveSetting::z);
    }
    // The setting's own x curve when custom, else its asset's (an empty curve without one).
    const Engine::KeyframedCurve& X() const;
    // The longest of the three curves in use.
    float GetMaxT() const;
  };
  struct AlphaSetting {
    Engine::Ref<Engine::CanvasGroup> target;
    Engine::Ref<AlphaSettingAsset> asset;
    bool custom = false;
    Engine::KeyframedCurve alpha;
    static void DeclareFields(Engine::Fields<AlphaSetting>& f) {
      f.Add("target", &AlphaSetting::target);
      f.Add("asset", &AlphaSetting::asset);
      f.Add("custom", &AlphaSetting::custom);
      f.Add("alpha", &AlphaSetting::alpha);
    }
    const Engine::KeyframedCurve& Alpha() const;
    float GetMaxTime() const { return Alpha().LastKeyTime(); }
  };

  std::string name;
  bool playWhenLocked = true;
  bool loop = false;
  bool active = false;
  bool undo = false;
  float t = 0.0f;
  bool changeSprite = false;
  Engine::Ref<Engine::Image> image;
  Engine::ImageSprite spriteToChange;
  Engine::ImageSprite _originalSprite;
  std::vector<ScaleSetting> scaleSettings;
  std::vector<TintImageSetting> tintImageSettings;
  std::vector<TintTextSetting> tintTextSettings;
  std::vector<Engine::Ref<Engine::SceneObject>> disableObjects;
  std::vector<Engine::Ref<Engine::SceneObject>> enableObjects;
  std::vector<MoveSetting> moveSettings;
  std::vector<AlphaSetting> alphaSettings;

  static void DeclareFields(Engine::Fields<UiEffect>& f) {
    f.Add("name", &UiEffect::name);
    f.Add("playWhenLocked", &UiEffect::playWhenLocked);
    f.Add("loop", &UiEffect::loop);
    f.Add("changeSprite", &UiEffect::changeSprite);
    f.Add("image", &UiEffect::image);
    f.Add("spriteToChange", &UiEffect::spriteToChange);
    f.Add("scaleSettings", &UiEffect::scaleSettings);
    f.Add("tintImageSettings", &UiEffect::tintImageSettings);
    f.Add("tintTextSettings", &UiEffect::tintTextSettings);
    f.Add("disableObjects", &UiEffect::disableObjects);
    f.Add("enableObjects", &UiEffect::enableObjects);
    f.Add("moveSettings", &UiEffect::moveSettings);
    f.Add("alphaSettings", &UiEffect::alphaSettings);
  }

  // Records the sprite and colours that Undo restores.
  void Initialize();
  // Both run on runner, which also runs the curve animations they start.
  Engine::Routine PlayEffect(Engine::Behaviour* runner);
  Engine::Routine Undo();

 private:
  Engine::Routine ScaleAnimation();
  Engine::Routine MoveAnimation();
  Engine::Routine AlphaAnimation();
};

}  // namespace Tellwick::Kit::Ui
