/*
 * Declares the call that makes the audio kit's types findable by name.
 */
#pragma once

namespace Tellwick::Kit::Core::Audio {

void RegisterKitAudioTypes();

}  // namespace Tellwick::Kit::Core::Audio
