/*
 * Declares a component wired through its registered fields: a button, a pool, a parent for the
 * rows and two colours. Its enable, disable and initialization hooks override the base class, and
 * the reveal is a routine, so it can wait between steps without holding up a frame.
 */
#pragma once
// The win view: the final standings revealed one row every 0.1 s, then the continue button.

#include <vector>

#include "kit/core/init/initialized_behaviour.h"
#include "kit/core/pool/pool.h"
#include "kit/ui/ui_element.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/color.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui_events/pointer_event_data.h"
#include "race/ranking_ui_item.h"

namespace Mossbank::Galeway {

class CompletedView final : public Tellwick::Kit::Core::InitializedBehaviour {
  ENGINE_OBJECT(CompletedView, "Mossbank.Galeway.CompletedView", Tellwick::Kit::Core::InitializedBehaviour)
 public:
  static constexpr float kRowInterval = 0.1f;
  static constexpr float kButtonDelay = 0.5f;

  static void DeclareFields(Engine::Fields<CompletedView>& f) {
    f.Add("continueButton", &CompletedView::continueButton);
    f.Add("rankUiItemPool", &CompletedView::rankUiItemPool);
    f.Add("rankUiItemParent", &CompletedView::rankUiItemParent);
    f.Add("playerColor", &CompletedView::playerColor);
    f.Add("defaultColor", &CompletedView::defaultColor);
  }

  Engine::Ref<Tellwick::Kit::Ui::UiElement> continueButton;
  Engine::Ref<Tellwick::Kit::Core::Pool> rankUiItemPool;
  Engine::Ref<Engine::RectTransform> rankUiItemParent;
  // Channels run from 0 to 1. The defaults, an opaque amber and an opaque white, apply unless the
  // registered fields set others.
  Engine::Color playerColor{1.0f, 0.78f, 0.18f, 1.0f};
  Engine::Color defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
  // The one data member that DeclareFields does not register, so the rows are not wired like the
  // fields above.
  std::vector<Engine::Ref<RankingUiItem>> rankUiItems;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnContinueButtonClicked(Tellwick::Kit::Core::PointerEventTrigger* sender,
                               const Engine::PointerEventData& eventData);

 protected:
  void Initialization() override;

 private:
  Engine::Routine Reveal();
};

}  // namespace Mossbank::Galeway
