#pragma once
// A marker for the loading screen; other components find it and show or hide its object.

#include "platform/core/component.h"

namespace Tellwick::Kit::Ui::Views {

class LoadingView : public Engine::Behaviour {
  ENGINE_OBJECT(LoadingView, "Tellwick.Kit.Ui.Views.LoadingView", Engine::Behaviour)
};

}  // namespace Tellwick::Kit::Ui::Views
