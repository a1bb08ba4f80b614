/*
 * Asks the publisher analytics SDK to hide its debugger before the component's first frame.
 */
#include "services/hide_pellam_debugger.h"

#include "platform/services/analytics.h"

namespace Mossbank::Galeway {

void HidePellamDebugger::OnBeforeFirstFrame() {
  Engine::Behaviour::OnBeforeFirstFrame();
  Engine::PublisherAnalytics::Current().HideDebugger();
}

}  // namespace Mossbank::Galeway
