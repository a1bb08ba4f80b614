/*
 * Checks how queued raycast tasks are spread over frames and what becomes of them when a
 * participant disappears. Get on a caster marks a task as pending and puts it in the manager's
 * queue, creating the manager if there is none. Physics steps then serve the queue from the front,
 * up to a budget for each rendered frame, and clear the pending flag. GetImmediate bypasses all of
 * this. A recording caster stands in for real physics, so order and counts can be read directly.
 */
#include "kit/core/raycast/raycast_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/core/raycast/raycast_controller_base.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::SceneObject;

// Writes which task it served, in order, instead of querying the physics scene.
class RecordingCaster : public RaycastControllerBase {
  ENGINE_OBJECT(RecordingCaster, "Probes.Kit.RecordingCaster", RaycastControllerBase)
 public:
  std::vector<const RaycastTask*> served;
  void Raycast(RaycastTask& task) override {
    served.push_back(&task);
    // Reports a full buffer, so a task that was really performed differs from one that was reset
    // or served empty, which has 0 hits.
    task.hitCount = static_cast<int>(task.hits.size());
  }
};

class RaycastManagerTest : public ::testing::Test {
 protected:
  // The body runs after the members are initialized, so the runtime already exists when the object
  // is created.
  RaycastManagerTest() { caster = SceneObject::Create("caster")->AddComponent<RecordingCaster>(); }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  RecordingCaster* caster = nullptr;
};

// The length of servedPerFrame also sets how many frames a case runs. Its entries must add up to
// queued, since the test ends by requiring that all tasks were served.
struct BudgetCase {
  const char* name;
  int maxRaycastsPerFrame;
  int queued;
  float frameTime;  // 0.02 is one physics step, 0.04 two, 0.01 one every other frame
  std::vector<int> servedPerFrame;
};

class RaycastBudget : public RaycastManagerTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(RaycastBudget, ServesAtMostTheBudgetPerRenderedFrameInQueueOrder) {
  const BudgetCase& c = GetParam();
  // The queue refers to tasks by address. Holding them through unique_ptr keeps those addresses
  // fixed while the vector grows.
  std::vector<std::unique_ptr<RaycastTask>> tasks;
  for (int i = 0; i < c.queued; ++i) {
    tasks.push_back(std::make_unique<RaycastTask>(1));
    caster->Get(*tasks.back());
  }
  // The budget is set after queueing, because the first Get is what creates the manager. Nothing
  // has been served yet, as no frame has run.
  RaycastManager* manager = RaycastManager::Instance();
  ASSERT_NE(nullptr, manager);
  manager->maxRaycastsPerFrame = c.maxRaycastsPerFrame;

  std::size_t servedBefore = 0;
  for (std::size_t frame = 0; frame < c.servedPerFrame.size(); ++frame) {
    runtime.RunFrame(c.frameTime);
    const std::size_t servedNow = caster->served.size() - servedBefore;
    EXPECT_EQ(static_cast<std::size_t>(c.servedPerFrame[frame]), servedNow) << "frame " << frame;
    for (std::size_t i = 0; i < tasks.size(); ++i)
      EXPECT_EQ(i >= caster->served.size(), tasks[i]->pending) << "task " << i << " after frame " << frame;
    servedBefore = caster->served.size();
  }
  ASSERT_EQ(tasks.size(), caster->served.size());
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    EXPECT_EQ(tasks[i].get(), caster->served[i]);
    EXPECT_EQ(1, tasks[i]->hitCount);
  }
}

// At 0.04 two physics steps fall into one frame, and the budget still allows one task, not two. At
// 0.01 a step comes every second frame, giving 0, 1, 0, 1. Five tasks with a budget of 2 go out as
// 2, 2, 1.
INSTANTIATE_TEST_SUITE_P(
    RaycastScheduling, RaycastBudget,
    ::testing::Values(BudgetCase{"OnePerFrame", 1, 3, 0.02f, {1, 1, 1, 0}},
                      BudgetCase{"TwoPhysicsStepsStillServeOnce", 1, 3, 0.04f, {1, 1, 1}},
                      BudgetCase{"FramesWithoutAPhysicsStepServeNothing", 1, 2, 0.01f, {0, 1, 0, 1}},
                      BudgetCase{"LargerBudget", 2, 5, 0.02f, {2, 2, 1, 0}},
                      BudgetCase{"BudgetAboveQueue", 4, 2, 0.02f, {2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second frame has an empty queue, so the count can fall from 2 to 0 only if the step resets
// it even when there is nothing to serve.
TEST_F(RaycastManagerTest, PerformedCountIsResetEachPhysicsStep) {
  RaycastTask a(1);
  RaycastTask b(1);
  caster->Get(a);
  caster->Get(b);
  RaycastManager* manager = RaycastManager::Instance();
  manager->maxRaycastsPerFrame = 2;
  runtime.RunFrame(0.02f);
  EXPECT_EQ(2, manager->raycastsPerformedThisFrame);
  EXPECT_EQ(Engine::Time::FrameCount(), manager->lastRaycastFrame);
  runtime.RunFrame(0.02f);
  EXPECT_EQ(0, manager->raycastsPerformedThisFrame);
}

// Instance by itself just looks and returns null here; queueing a task is what creates the
// manager.
TEST_F(RaycastManagerTest, GetCreatesTheManagerOnDemand) {
  EXPECT_EQ(nullptr, RaycastManager::Instance());
  RaycastTask task(1);
  caster->Get(task);
  RaycastManager* manager = RaycastManager::Instance();
  ASSERT_NE(nullptr, manager);
  EXPECT_EQ("Tellwick.Kit.Core.RaycastManager", manager->GetSceneObject()->GetName());
  EXPECT_EQ(1u, manager->queuedTasks.Size());
  EXPECT_EQ(caster, task.controller.Get());
  EXPECT_TRUE(task.pending);
  EXPECT_EQ(0, task.hitCount);
}

// With true, the caster's mask overwrites the task's own, so layer 2 becomes layer 5 in the task
// itself. With false the task keeps its mask. Either way the task enters the queue once.
TEST_F(RaycastManagerTest, GetWithTheDefaultMaskCopiesItAndQueuesOnce) {
  caster->layerMask = Engine::LayerMask::Of(5);
  RaycastTask withDefault(1, false, Engine::LayerMask::Of(2));
  caster->Get(withDefault, true);
  EXPECT_EQ(Engine::LayerMask::Of(5), withDefault.mask);
  RaycastTask ownMask(1, false, Engine::LayerMask::Of(2));
  caster->Get(ownMask, false);
  EXPECT_EQ(Engine::LayerMask::Of(2), ownMask.mask);
  EXPECT_EQ(2u, RaycastManager::Instance()->queuedTasks.Size());
}

TEST_F(RaycastManagerTest, GetImmediatePerformsAtOnceAndNeverPends) {
  RaycastTask task(2);
  caster->GetImmediate(task);
  EXPECT_FALSE(task.pending);
  EXPECT_EQ(2, task.hitCount);
  EXPECT_EQ(1u, caster->served.size());
  EXPECT_EQ(nullptr, RaycastManager::Instance());
}

// Queueing again resets hitCount to 0, so results of the previous cast are not mistaken for new
// ones while the task is pending.
TEST_F(RaycastManagerTest, AServedTaskCanBeQueuedAgain) {
  RaycastTask task(1);
  caster->Get(task);
  runtime.RunFrame(0.02f);
  ASSERT_FALSE(task.pending);
  caster->Get(task);
  EXPECT_TRUE(task.pending);
  EXPECT_EQ(0, task.hitCount);
  runtime.RunFrame(0.02f);
  EXPECT_FALSE(task.pending);
  EXPECT_EQ(2u, caster->served.size());
}

// The task does not keep its caster alive. It is still taken from the queue and its pending flag
// cleared, so code waiting on that flag is not left hanging.
TEST_F(RaycastManagerTest, ATaskWhoseCasterIsGoneIsServedEmpty) {
  RaycastTask task(1);
  caster->Get(task);
  Engine::DestroyImmediate(caster->GetSceneObject());
  runtime.RunFrame(0.02f);
  EXPECT_FALSE(task.pending);
  EXPECT_EQ(0, task.hitCount);
}

// The inner block ends the first task's life while it is queued. It must remove itself, or the
// queue would keep a pointer to a dead object; the task behind it is then served as usual.
TEST_F(RaycastManagerTest, ATaskDestroyedWhileQueuedLeavesTheQueue) {
  RaycastTask kept(1);
  {
    RaycastTask dropped(1);
    caster->Get(dropped);
    caster->Get(kept);
  }
  EXPECT_EQ(1u, RaycastManager::Instance()->queuedTasks.Size());
  runtime.RunFrame(0.02f);
  ASSERT_EQ(1u, caster->served.size());
  EXPECT_EQ(&kept, caster->served[0]);
}

// Nobody takes over the queue of a destroyed manager, so pending stays true. The task also
// outlives the manager, and its own destruction at the end of the test must cope with that.
TEST_F(RaycastManagerTest, QueuedTasksOutliveADestroyedManager) {
  RaycastTask task(1);
  caster->Get(task);
  Engine::DestroyImmediate(RaycastManager::Instance()->GetSceneObject());
  runtime.RunFrame(0.02f);
  EXPECT_TRUE(task.pending);  // never served
  EXPECT_TRUE(caster->served.empty());
}

}  // namespace
}  // namespace Tellwick::Kit::Core
