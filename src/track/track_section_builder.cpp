/*
 * Lays track sections end to end, in one of two ways. BuildFromConfig follows a level asset's
 * list, one entry per frame, and themes the items of each section; Build picks at random from the
 * catalogue sections that fit a theme, all within one call. Both clear the old track first and
 * place sections through AddSection, which relies on the order of currentSections. Build also
 * needs allSections, which LoadAssets fills before the first frame.
 */
#include "track/track_section_builder.h"

#include <chrono>

#include "kit/core/pool/pool_manager.h"
#include "kit/core/utils/utils.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/log/log.h"
#include "shell/level_asset.h"
#include "track/track_themeable_item.h"

namespace Mossbank::Galeway {

using Engine::Ref;
using Engine::SceneObject;

void TrackSectionBuilder::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  LoadAssets();
}

void TrackSectionBuilder::LoadAssets() {
  const auto started = std::chrono::steady_clock::now();
  Engine::Log::Info("Loading track section assets");
  // allSections points at components inside the loaded templates, not at placed copies; AddSection
  // makes the copies.
  allSections.clear();
  Engine::AssetStore& store = Engine::AssetStore::Current();
  for (const std::string& address : store.Addresses(kCatalogueFolder)) {
    auto* asset = store.Load<Engine::SceneObjectTemplate>(address);
    if (!asset || !asset->Root()) continue;
    if (auto* section = asset->Root()->GetComponentInChildren<TrackSection>(true))
      allSections.emplace_back(section);
  }
  // Cut to whole milliseconds before the division, so 1234.9 ms is logged as 1.234.
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  Engine::Log::Info("Loaded track sections in {0}s", static_cast<double>(elapsed.count()) / 1000.0);
}

TrackSection* TrackSectionBuilder::AddSection(const SceneObject* sectionTemplate) {
  if (!sectionTemplate) return nullptr;
  auto* section = Tellwick::Kit::Core::PoolManager::Instance()->Get<TrackSection>(sectionTemplate, true);
  if (!section) return nullptr;
  section->GetTransform()->SetParent(GetTransform(), true);
  currentSections.emplace_back(section);
  const std::size_t count = currentSections.size();
  if (count > 1) {
    // The new section is already in the list, so its predecessor is two from the end: with 3
    // sections, index 1. Only the position is taken from the end marker, not its rotation.
    TrackSection* previous = currentSections[count - 2].Get();
    if (previous && previous->end) section->GetTransform()->SetPosition(previous->end->GetPosition());
  } else {
    section->GetTransform()->SetLocalPosition(Engine::Vector3::Zero);
  }
  return section;
}

// Leaves currentSections alone, because Clear is looping over that list while it calls this;
// erasing here would break the loop.
void TrackSectionBuilder::RemoveSection(TrackSection* section) {
  if (!section || !section->IsAlive()) return;
  Engine::Destroy(section->GetSceneObject());
}

void TrackSectionBuilder::Clear() {
  for (const Ref<TrackSection>& section : currentSections) RemoveSection(section.Get());
  currentSections.clear();
}

// Takes the list by value, so the routine keeps its own copy across the frames it runs.
Engine::Routine TrackSectionBuilder::_BuildFromConfig(std::vector<Ref<Engine::SceneObjectTemplate>> values) {
  Engine::Log::Info("Start building track sections from config.");
  Clear();
  const TrackTheme theme = CommonTheme(values);
  for (const Ref<Engine::SceneObjectTemplate>& sectionTemplate : values) {
    if (TrackSection* section = AddSection(sectionTemplate ? sectionTemplate->Root() : nullptr))
      ThemeItems(*section, theme);
    // Waits after skipped entries too, so a list of 10 entries takes 10 waits however many
    // sections were placed.
    co_await Engine::NextFrame();
  }
  Engine::Log::Info("Finished building track sections.");
}

TrackTheme TrackSectionBuilder::CommonTheme(const std::vector<Ref<Engine::SceneObjectTemplate>>& values) {
  bool any = false;
  TrackTheme common = TrackTheme::None;
  for (const Ref<Engine::SceneObjectTemplate>& sectionTemplate : values) {
    const SceneObject* root = sectionTemplate ? sectionTemplate->Root() : nullptr;
    const TrackSection* section = root ? root->GetComponentInChildren<TrackSection>(true) : nullptr;
    if (!section) continue;
    // The first section found sets the starting value; starting from None would make every
    // intersection None. Themes 0b011 and 0b110 give 0b010, while 0b001 and 0b010 give None.
    common = any ? (common & section->theme) : section->theme;
    any = true;
  }
  return common;
}

void TrackSectionBuilder::ThemeItems(TrackSection& section, TrackTheme levelTheme) {
  // When the level's sections share no theme, each section falls back to its own.
  const TrackTheme theme = levelTheme == TrackTheme::None ? section.theme : levelTheme;
  std::vector<TrackThemeableItem*> items;
  section.GetSceneObject()->GetComponentsInChildren(items, true);
  for (TrackThemeableItem* item : items) item->SetTheme(theme);
}

void TrackSectionBuilder::BuildFromConfig(const LevelAsset& asset) {
  StartRoutine(_BuildFromConfig(asset.sections));
}

void TrackSectionBuilder::Build(TrackTheme themeMap, int length) {
  std::vector<Ref<TrackSection>> selection;
  for (const Ref<TrackSection>& section : allSections) {
    // Keeps a section only if it has every requested theme bit: for a request of 0b011, a section
    // with 0b111 passes, but 0b001 leaves 0b010 over and is dropped. A request of None accepts
    // every section.
    if (section && (themeMap & ~section->theme) == TrackTheme::None) selection.push_back(section);
  }
  Engine::Log::Info("Found {0} section for theme {1}", static_cast<int>(selection.size()),
                    ToString(themeMap));
  BuildFromSelection(selection, length);
}

void TrackSectionBuilder::BuildFromSelection(const std::vector<Ref<TrackSection>>& selection, int length) {
  Clear();
  // Comes after Clear, so a theme that no section fits leaves an empty track.
  if (selection.empty()) return;
  std::vector<Ref<TrackSection>> candidates;
  for (int i = 0; i < length; ++i) {
    candidates.clear();
    for (const Ref<TrackSection>& section : selection) {
      const ThemeOrder kind = section->orderType;
      bool passes = false;
      // The first slot and the last two take Empty sections; between them, odd slots take Jump and
      // even slots any other kind. A length of 6 gives Empty, Jump, other, Jump, Empty, Empty;
      // lengths up to 3 are all Empty.
      if (i == 0 || i >= length - 2) {
        passes = kind == ThemeOrder::Empty;
      } else if (i % 2 == 1) {
        passes = kind == ThemeOrder::Jump;
      } else {
        passes = kind != ThemeOrder::Empty && kind != ThemeOrder::Jump;
      }
      if (passes) candidates.push_back(section);
    }
    // With no section of the wanted kind, the pick comes from the whole selection, so the track
    // keeps its length at the cost of the pattern. Picks are not removed, so a section can repeat.
    const Ref<TrackSection> picked =
        Tellwick::Kit::Core::Utils::GetRandom(candidates.empty() ? selection : candidates);
    if (picked) AddSection(picked->GetSceneObject());
  }
}

}  // namespace Mossbank::Galeway
