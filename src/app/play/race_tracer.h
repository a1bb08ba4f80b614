#pragma once
// Watches every racer of the running level, frame by frame, for the run's report: crashes and what
// they hit, boosts, take-offs from ramps with their angle and air time, racers beyond the fences,
// and the longest time a racer made no headway down the course. Watching reads the racers and the
// physics world; it never changes the race.

#include <memory>
#include <vector>

#include "app/play/race_report.h"
#include "platform/core/component.h"
#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"

namespace Engine {
class Collider;
class SceneObject;
}  // namespace Engine

namespace Mossbank::Galeway {
class Entity;
class EntityLevelData;
class LevelData;
}  // namespace Mossbank::Galeway

namespace GalewayApp {

class RaceTracer final : public Engine::Behaviour {
  ENGINE_OBJECT(RaceTracer, "GalewayApp.RaceTracer", Engine::Behaviour)
 public:
  // After the level manager and the AI have run their frame.
  static constexpr int kExecutionOrder = 100;

  static constexpr float kFenceX = 24.5f;     // outer faces of the course's fences, world x
  static constexpr float kHeadway = 1.0f;     // units per second down the course that count as moving
  static constexpr float kCrashReach = 3.0f;  // how far from a crashed racer what it hit is looked for
  static constexpr float kSettleTime = 3.0f;  // race seconds before a slow racer counts as stuck

  void OnFrame() override;

  // Takes in crashes of this frame not yet seen: a crash can end the level before this frame's watch.
  void CatchUp();
  // The trace of the level being watched (empty before the first level).
  const RaceTrace& Trace() const { return _trace; }

 private:
  struct Watch {
    Engine::Ref<Mossbank::Galeway::Entity> entity;
    std::shared_ptr<Mossbank::Galeway::EntityLevelData> record;
    bool failed = false;
    bool boost = false;
    bool stable = true;
    bool flying = false;
    bool outside = false;
    float stuck = 0.0f;
    std::size_t takeoff = 0;  // index in the trace's take-offs while flying
    Engine::Ref<Engine::Collider> ground;
  };

  void Begin(const std::shared_ptr<Mossbank::Galeway::LevelData>& level);
  void Observe(Watch& watch, const Mossbank::Galeway::LevelData& level, float dt);
  void RecordCrash(Watch& watch, const Mossbank::Galeway::LevelData& level);
  // "index:section/object" for an object of the track, else the object's name.
  std::string PlaceOf(const Engine::SceneObject* object) const;
  std::string CrashCause(const Mossbank::Galeway::Entity& racer) const;

  std::shared_ptr<Mossbank::Galeway::LevelData> _level;
  std::vector<Watch> _watches;
  RaceTrace _trace;
  Engine::LayerMask _courseMask;
};

}  // namespace GalewayApp
