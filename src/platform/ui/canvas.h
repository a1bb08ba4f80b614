#pragma once
// A screen-space overlay: the root of a UI tree drawn over the 3D picture. Canvases draw, and take
// pointers, in ascending sortOrder (a higher one is on top); equal orders keep the order they were
// enabled in. A canvas below another canvas is part of its parent's tree unless overrideSorting
// gives it an order of its own.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace Engine {

class Canvas : public Behaviour {
  ENGINE_OBJECT(Canvas, "Engine.Canvas", Behaviour)
 public:
  std::int32_t sortOrder = 0;
  bool overrideSorting = false;

  static void DeclareFields(Fields<Canvas>& f) {
    f.Add("sortOrder", &Canvas::sortOrder);
    f.Add("overrideSorting", &Canvas::overrideSorting);
  }

  void OnEnabled() override;
  void OnDisabled() override;

  // The nearest canvas above this one, null for a root canvas.
  Canvas* ParentCanvas() const;
  Canvas* RootCanvas();
  bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
  // Root canvases and those with overrideSorting each start a layer of their own.
  bool SortsOnItsOwn() const { return overrideSorting || IsRootCanvas(); }
  std::int32_t EffectiveSortOrder() const;
  // Screen pixels per canvas unit, from the root canvas's scaler (1 without one).
  float ScaleFactor() const;
  float ScaleFactorInverse() const { return 1.0f / ScaleFactor(); }
  // Order of enabling, to keep equal sort orders stable.
  std::uint64_t EnableSequence() const { return _enableSequence; }

 private:
  friend class UiSystem;
  std::uint64_t _enableSequence = 0;
};

}  // namespace Engine
