#pragma once
// Where a loss becomes final: marks the level failed, reports and saves, and after a crash's pause
// shows the crash message or the player's final rank.

#include <vector>

#include "kit/core/state/mossbank/state.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/text/rich_text_label.h"

namespace Mossbank::Galeway {

class LevelManger;

class LevelFailedState final : public Kit::Core::State {
  ENGINE_OBJECT(LevelFailedState, "Mossbank.Galeway.LevelFailedState", Kit::Core::State)
 public:
  static constexpr double kCrashPauseMilliseconds = 2000.0;

  static void DeclareFields(Engine::Fields<LevelFailedState>& f) {
    f.Add("elementsToDisable", &LevelFailedState::elementsToDisable);
    f.Add("elementsToEnable", &LevelFailedState::elementsToEnable);
    f.Add("failViewRankingText", &LevelFailedState::failViewRankingText);
    f.Add("failViewCrashedText", &LevelFailedState::failViewCrashedText);
  }

  std::vector<Engine::Ref<Engine::SceneObject>> elementsToDisable;
  std::vector<Engine::Ref<Engine::SceneObject>> elementsToEnable;
  Engine::Ref<Engine::RichTextLabel> failViewRankingText;
  Engine::Ref<Engine::RichTextLabel> failViewCrashedText;

  LevelManger* lm() const;
  // What the ranking label reads once shown; empty after a crash.
  const std::string& RankingText() const { return _rankingText; }

 protected:
  Engine::Task<> _EnableState() override;
  Engine::Task<> _DisableState() override;

 private:
  bool PlayerIsRagdoll() const;
  std::string _rankingText;
};

}  // namespace Mossbank::Galeway
