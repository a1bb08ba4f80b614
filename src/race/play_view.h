#pragma once
// The race display: the player's smoothed speed, and the air time while the racer is off the ground.

#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/text/rich_text_label.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Mossbank::Galeway {

class Entity;
class LevelData;

class PlayView final : public Engine::Behaviour {
  ENGINE_OBJECT(PlayView, "Mossbank.Galeway.PlayView", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<PlayView>& f) {
    f.Add("speedText", &PlayView::speedText);
    f.Add("airTimeElement", &PlayView::airTimeElement);
    f.Add("airTimeText", &PlayView::airTimeText);
    f.Add("progressElement", &PlayView::progressElement);
    f.Add("progressHandle", &PlayView::progressHandle);
    f.Add("rankText", &PlayView::rankText);
    f.Add("leaderIndicator", &PlayView::leaderIndicator);
  }

  Engine::Ref<Engine::RichTextLabel> speedText;
  Engine::Ref<Engine::RectTransform> airTimeElement;
  Engine::Ref<Engine::RichTextLabel> airTimeText;
  Engine::Ref<Engine::RectTransform> progressElement;  // authored, not used by the view
  Engine::Ref<Engine::RectTransform> progressHandle;   // authored, not used by the view
  Engine::Ref<Engine::RichTextLabel> rankText;         // authored, not used by the view
  // Opaque while the race is on and the player leads it, else clear (kept drawn, so showing it
  // builds nothing new in a race frame).
  Engine::Ref<Engine::Graphic> leaderIndicator;
  float lastMag = 0.0f;

  Entity* player() const;
  LevelData* ld() const;

  void OnEnabled() override;
  void OnFrame() override;

 private:
  // The formats in the active language, read when the view is shown.
  std::string _speedFormat;
  std::string _airTimeFormat;
  std::string _scratch;
};

}  // namespace Mossbank::Galeway
