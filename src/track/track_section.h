#pragma once
// The root component of every section template: its themes, its kind and its entry and exit markers.
// A section's own origin is where it attaches to the previous section's end marker.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "track/track_theme.h"

namespace Mossbank::Galeway {

class TrackSection final : public Engine::Behaviour {
  ENGINE_OBJECT(TrackSection, "Mossbank.Galeway.TrackSection", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<TrackSection>& f) {
    f.Add("theme", &TrackSection::theme);
    f.Add("themeCombination", &TrackSection::themeCombination);
    f.Add("orderType", &TrackSection::orderType);
    f.Add("orderCombination", &TrackSection::orderCombination);
    f.Add("start", &TrackSection::start);
    f.Add("end", &TrackSection::end);
  }

  TrackTheme theme = TrackTheme::None;
  TrackTheme themeCombination = TrackTheme::None;  // editor data
  ThemeOrder orderType = ThemeOrder::Empty;
  ThemeOrder orderCombination = ThemeOrder::Empty;  // editor data
  Engine::Ref<Engine::Transform> start;
  Engine::Ref<Engine::Transform> end;
};

// Tags a section's setup; editor data only.
class TrackSectionSetup final : public Engine::Behaviour {
  ENGINE_OBJECT(TrackSectionSetup, "Mossbank.Galeway.TrackSectionSetup", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<TrackSectionSetup>& f) {
    f.Add("setupType", &TrackSectionSetup::setupType);
  }

  TrackSectionSetupType setupType = TrackSectionSetupType::Jump;
};

}  // namespace Mossbank::Galeway
