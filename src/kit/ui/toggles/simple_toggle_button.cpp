/*
 * Switches the two objects only after the base has stored the state and raised onChanged.
 */
#include "kit/ui/toggles/simple_toggle_button.h"

namespace Tellwick::Kit::Ui {

void SimpleToggleButton::Set(bool value) {
  ToggleButton::Set(value);
  if (objectOn) objectOn->SetActive(On());
  if (objectOff) objectOff->SetActive(!On());
}

}  // namespace Tellwick::Kit::Ui
