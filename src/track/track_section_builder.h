#pragma once
// Turns a list of section templates into the track: pooled instances chained end marker to origin
// under this object, one section per frame while the game runs.

#include <vector>

#include "platform/assets/scene_object_template.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "track/track_section.h"
#include "track/track_theme.h"

namespace Mossbank::Galeway {

class LevelAsset;

class TrackSectionBuilder final : public Engine::Behaviour {
  ENGINE_OBJECT(TrackSectionBuilder, "Mossbank.Galeway.TrackSectionBuilder", Engine::Behaviour)
 public:
  static constexpr const char* kCatalogueFolder = "Track Sections";

  static void DeclareFields(Engine::Fields<TrackSectionBuilder>& f) {
    f.Add("currentSections", &TrackSectionBuilder::currentSections);
    f.Add("allSections", &TrackSectionBuilder::allSections);
  }

  // A random track of length sections from allSections whose theme holds every bit of themeMap.
  void Build(TrackTheme themeMap = TrackTheme::GrassLand, int length = 10);
  // Builds from values, one section per frame; each section's themed items take the level's theme.
  Engine::Routine _BuildFromConfig(std::vector<Engine::Ref<Engine::SceneObjectTemplate>> values);
  // Appends one pooled section built from the template; null when its instance has no TrackSection.
  TrackSection* AddSection(const Engine::SceneObject* sectionTemplate);
  void RemoveSection(TrackSection* section);

  // The theme every one of the templates' sections holds (a level of one theme gives that theme).
  static TrackTheme CommonTheme(const std::vector<Engine::Ref<Engine::SceneObjectTemplate>>& values);
  // Every themed item of the section shows theme's item; with levelTheme None, the section's own.
  static void ThemeItems(TrackSection& section, TrackTheme levelTheme);

  void OnBeforeFirstFrame() override;

  std::vector<Engine::Ref<TrackSection>> currentSections;
  std::vector<Engine::Ref<TrackSection>> allSections;

 private:
  void BuildFromConfig(const LevelAsset& asset);
  void BuildFromSelection(const std::vector<Engine::Ref<TrackSection>>& selection, int length = 10);
  void Clear();
  void LoadAssets();
};

}  // namespace Mossbank::Galeway
