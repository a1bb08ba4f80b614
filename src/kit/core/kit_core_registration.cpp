/*
 * Enters the component types of both kit generations in the type registry through one call. The
 * platform modules come first, then the kit's own types, grouped roughly by feature: casting,
 * pools, state machines, time, triggers and effects. A type added to the kit needs its header
 * above and a line in the function below, or this call leaves it out.
 */
#include "kit/core/kit_core_registration.h"

#include "kit/core/behaviours/camera_impulse_caller.h"
#include "kit/core/behaviours/collision_controller.h"
#include "kit/core/behaviours/look_at_camera.h"
#include "kit/core/behaviours/mossbank/skinned_mesh_utils.h"
#include "kit/core/behaviours/on_enter_trigger.h"
#include "kit/core/behaviours/on_visibility_changed_controller.h"
#include "kit/core/behaviours/skinned_mesh_utils.h"
#include "kit/core/behaviours/trigger_controller.h"
#include "kit/core/effects/async_scale_effect.h"
#include "kit/core/effects/effect.h"
#include "kit/core/pool/mossbank/pool.h"
#include "kit/core/pool/mossbank/pool_element.h"
#include "kit/core/pool/mossbank/pool_manager.h"
#include "kit/core/pool/pool.h"
#include "kit/core/pool/pool_element.h"
#include "kit/core/pool/pool_manager.h"
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "kit/core/raycast/box_cast_controller.h"
#include "kit/core/raycast/mossbank/simple_scheduler.h"
#include "kit/core/raycast/raycast_controller.h"
#include "kit/core/raycast/raycast_manager.h"
#include "kit/core/raycast/sphere_cast_controller.h"
#include "kit/core/state/empty_state.h"
#include "kit/core/state/mossbank/state_machine.h"
#include "kit/core/state/state_machine.h"
#include "kit/core/time/sub_time_wrapper_controller.h"
#include "kit/core/time/time_wrapper_controller.h"
#include "kit/core/time/time_wrapper_manager.h"
#include "platform/assets/assets_registration.h"
#include "platform/camera/camera_registration.h"
#include "platform/core/type_info.h"
#include "platform/physics_scene/physics_scene_registration.h"
#include "platform/rendering/rendering_registration.h"

namespace Tellwick::Kit::Core {

// Inside this namespace an unqualified name means the older kit's type, so the newer kit's types
// are written out in full.
void RegisterKitCoreTypes() {
  ::Engine::RegisterPlatformAssetsTypes();
  ::Engine::RegisterPlatformPhysicsSceneTypes();
  ::Engine::RegisterPlatformCameraTypes();
  ::Engine::RegisterPlatformRenderingTypes();
  Engine::TypeRegistry::Register<RaycastController>();
  Engine::TypeRegistry::Register<BoxCastController>();
  Engine::TypeRegistry::Register<SphereCastController>();
  // The newer kit's scheduler sits in its Raycast namespace, not in Core like its other types
  // here.
  Engine::TypeRegistry::Register<Mossbank::Kit::Raycast::SimpleScheduler>();
  Engine::TypeRegistry::Register<RaycastManager>();
  // Both kits have a PoolManager, a PoolElement and a Pool. They can be registered side by side
  // because their full names differ, as in Mossbank.Kit.Core.Pool and Tellwick.Kit.Core.Pool.
  Engine::TypeRegistry::Register<Mossbank::Kit::Core::PoolManager>();
  Engine::TypeRegistry::Register<Mossbank::Kit::Core::PoolElement>();
  Engine::TypeRegistry::Register<Mossbank::Kit::Core::Pool>();
  Engine::TypeRegistry::Register<PoolManager>();
  Engine::TypeRegistry::Register<PoolElement>();
  Engine::TypeRegistry::Register<Pool>();
  Engine::TypeRegistry::Register<Mossbank::Kit::Core::RagdollController>();
  Engine::TypeRegistry::Register<Mossbank::Kit::Core::StateMachine>();
  Engine::TypeRegistry::Register<EmptyState>();
  Engine::TypeRegistry::Register<StateMachine>();
  Engine::TypeRegistry::Register<TimeWrapperManager>();
  Engine::TypeRegistry::Register<SubTimeWrapperController>();
  Engine::TypeRegistry::Register<TimeWrapperController>();
  Engine::TypeRegistry::Register<TriggerController>();
  // LayerTriggerController has no header of its own in the list above, and neither does
  // AsyncEffect below; both arrive through other headers.
  Engine::TypeRegistry::Register<LayerTriggerController>();
  Engine::TypeRegistry::Register<CollisionController>();
  Engine::TypeRegistry::Register<OnEnterTrigger>();
  Engine::TypeRegistry::Register<OnVisibilityChangedController>();
  Engine::TypeRegistry::Register<LookAtCamera>();
  Engine::TypeRegistry::Register<CameraImpulseCaller>();
  // Effect overrides Initialization, which InitializedBehaviour leaves pure, so a plain Effect is
  // not held abstract by it.
  Engine::TypeRegistry::Register<Effect>();
  Engine::TypeRegistry::Register<AsyncEffect>();
  Engine::TypeRegistry::Register<AsyncScaleEffect>();
  Engine::TypeRegistry::Register<SkinnedMeshUtils>();
  Engine::TypeRegistry::Register<Mossbank::Kit::Core::SkinnedMeshUtils>();
}

}  // namespace Tellwick::Kit::Core
