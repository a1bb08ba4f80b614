/*
 * Swaps the decoration an item shows: the instance shown before is switched off and detached, then
 * the first map entry for the theme chooses between a pooled instance and the default item.
 */
#include "track/track_themeable_item.h"

#include "kit/core/pool/pool_manager.h"
#include "platform/core/transform.h"

namespace Mossbank::Galeway {

using Engine::SceneObject;

void TrackThemeableItem::SetTheme(TrackTheme theme) {
  if (SceneObject* shown = item.Get(); shown && shown->IsAlive()) {
    shown->SetActive(false);
    shown->GetTransform()->SetParent(nullptr, true);
  }
  const ItemMap* entry = nullptr;
  for (const ItemMap& candidate : map) {
    if (candidate.theme == theme) {
      entry = &candidate;
      break;
    }
  }
  // An entry with an empty address counts as no entry.
  if (!entry || entry->assetAddress.empty()) {
    if (defaultItem) defaultItem->SetActive(true);
    return;
  }
  if (defaultItem) defaultItem->SetActive(false);
  SceneObject* instance = Tellwick::Kit::Core::PoolManager::Instance()->Get(entry->assetAddress, true);
  item = instance;
  if (!instance) return;
  instance->GetTransform()->SetParent(GetTransform(), false);
  // The instance sits exactly on this item, whatever pose it came with.
  instance->GetTransform()->SetLocalPositionAndRotation(Engine::Vector3::Zero, Engine::Quaternion::Identity);
}

}  // namespace Mossbank::Galeway
