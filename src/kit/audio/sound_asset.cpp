/*
 * Validates the asset's identity as soon as it loads.
 */
#include "kit/audio/sound_asset.h"

namespace Tellwick::Kit::Core::Audio {

void SoundAsset::OnLoaded() {
  GameAsset::OnLoaded();
  // Called for its validation only; the result is dropped.
  Guid();
}

}  // namespace Tellwick::Kit::Core::Audio
