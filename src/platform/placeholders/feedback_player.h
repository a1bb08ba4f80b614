#pragma once
// An authored feedback (a burst of effects on a game moment, a boost, say). Feedbacks are not
// rendered: the component keeps who initialized it and how often it played, so game code and tests
// can see it.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace Engine {

class FeedbackPlayer : public Behaviour {
  ENGINE_OBJECT(FeedbackPlayer, "Engine.FeedbackPlayer", Behaviour)
 public:
  // The object the feedback acts on.
  void Initialize(SceneObject* owner) { _owner = owner; }
  void Play() { ++_playCount; }

  SceneObject* Owner() const { return _owner.Get(); }
  int PlayCount() const { return _playCount; }

 private:
  Ref<SceneObject> _owner;
  int _playCount = 0;
};

}  // namespace Engine
