#pragma once
// Sizes its own rectangle to what its content asks for (its layout group's sizes, its graphic's),
// per axis: unconstrained, the minimum, or the preferred size. Runs in the layout pass before the
// object's own group places the children.

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace Engine {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter final : public Behaviour {
  ENGINE_OBJECT(ContentSizeFitter, "Engine.ContentSizeFitter", Behaviour)
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  static void DeclareFields(Fields<ContentSizeFitter>& f) {
    f.Add("horizontalFit", &ContentSizeFitter::horizontalFit);
    f.Add("verticalFit", &ContentSizeFitter::verticalFit);
  }

  void Fit();
};

}  // namespace Engine

ENGINE_ENUM(Engine::FitMode, {"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2})
