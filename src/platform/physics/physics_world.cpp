/*
 * Runs a Bullet world behind generation-checked handles: Find turns a handle into its collider
 * slot, or into null once the collider is gone. A slot owns its shape, a main body and one further
 * body per extra terrain chunk. Changes that affect pairs or body lists follow one order:
 * RemoveFromWorld, change the slot, ApplyBodyType where flags or mass depend on it, then
 * AddToWorld if it was in before. Joints leave with their colliders and return through SyncJoints.
 * Step advances the simulation and afterwards refreshes the events and the list of awake bodies.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log/log.h"
#include "platform/physics/physics_allocations.h"
#include "platform/physics/physics_world_impl.h"

namespace Engine {

namespace {

// Floor for every slot's mass, static and kinematic ones included, so that a later switch to
// Simulated finds a usable value.
constexpr float kMinMass = 1e-4f;

// The library's pair cache grows its pair array and hash tables by doubling, on the step that first
// needs more. Adding and removing as many placeholder pairs as the world expects grows them once,
// here; removing pairs never shrinks them.
void GrowPairCache(btOverlappingPairCache& cache, btDispatcher& dispatcher, std::size_t pairs) {
  std::vector<btBroadphaseProxy> proxies;
  // n proxies form n * (n - 1) / 2 pairs. For 16 pairs the loop stops at 7 proxies, since 6 give
  // only 15 and 7 give 21. The inner conditional keeps the unsigned subtraction from wrapping
  // while the vector is empty.
  while (proxies.size() * (proxies.size() - (proxies.empty() ? 0 : 1)) / 2 < pairs) {
    proxies.emplace_back(btVector3(0, 0, 0), btVector3(0, 0, 0), nullptr, btBroadphaseProxy::AllFilter,
                         btBroadphaseProxy::AllFilter);
    // The cache identifies a pair by the ids of its two proxies, so the ids have to differ.
    proxies.back().m_uniqueId = static_cast<int>(proxies.size());
  }
  // The cache stores the proxies' addresses, so the vector must not grow from here on. All pairs
  // go in before the first comes out, otherwise the cache would never hold the full number at
  // once.
  for (std::size_t i = 0; i < proxies.size(); ++i)
    for (std::size_t j = i + 1; j < proxies.size(); ++j) cache.addOverlappingPair(&proxies[i], &proxies[j]);
  // The proxies die with this function, so no pair may stay behind in the cache.
  for (std::size_t i = 0; i < proxies.size(); ++i)
    for (std::size_t j = i + 1; j < proxies.size(); ++j)
      cache.removeOverlappingPair(&proxies[i], &proxies[j], &dispatcher);
}

// Bad layers become 0, not the nearest valid one. The result is used as an index into layerMatrix
// and as a shift count on 32 bits, so it must stay within 0..31.
int ClampLayer(int layer) {
  if (layer < 0 || layer >= kPhysicsLayerCount) {
    Log::Error("Physics: layer {0} is outside 0..31, using 0", layer);
    return 0;
  }
  return layer;
}

}  // namespace

// --- Impl --------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(const PhysicsWorldSettings& settings)
    : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
  layerMatrix.fill(kAllLayers);
  queriesHitTriggers = settings.queriesHitTriggers;
  gravity = settings.gravity;
  world.setGravity(ToBt(gravity));
  // AABBs are refreshed whenever a pose is set, so only moving bodies need it during the step.
  world.setForceUpdateAllAabbs(false);
  const auto expected = static_cast<std::size_t>(std::max(16, settings.expectedColliders));
  // Before the filter is set: it reads the placeholders' client objects, which they do not have.
  GrowPairCache(*broadphase.getOverlappingPairCache(), dispatcher, expected);
  pairFilter.impl = this;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
  colliders.reserve(expected);
  freeColliders.reserve(expected);
  pairsNow.reserve(expected);
  pairsBefore.reserve(expected);
  events.reserve(expected);
  awakeBodies.reserve(expected);
  overlapScratch.reserve(256);
  useQueryRegion = settings.shareQueryCandidates;
  region.proxies.reserve(expected);
  broadphase.region = &region;
  queryObject.setCollisionShape(&querySphere);
  // A negative user index marks an object that belongs to no collider slot; PairFilter refuses
  // pairs with it.
  queryObject.setUserIndex(-1);
}

// Constraints refer to bodies, so they leave the world first. Both loops run while the joints and
// slots still own the objects being unregistered.
PhysicsWorld::Impl::~Impl() {
  for (auto& joint : joints) {
    if (joint.inWorld) world.removeConstraint(joint.constraint.get());
  }
  for (auto& slot : colliders) {
    if (slot.inWorld) slot.ForEachBody([&](btRigidBody& b) { world.removeRigidBody(&b); });
  }
  // Unhooked before the members are destroyed, so the broadphase cannot reach a dead region
  // whatever the order of destruction.
  broadphase.region = nullptr;
}

// The returned pointer goes into the colliders array and must not be kept across CreateCollider,
// which may grow that array and move the slots.
ColliderSlot* PhysicsWorld::Impl::Find(ColliderHandle h) {
  if (h.generation == 0 || h.index >= colliders.size()) return nullptr;
  ColliderSlot& slot = colliders[h.index];
  // The alive test is needed besides the generation: DestroyCollider leaves the generation as it
  // is, and it only moves on when CreateCollider reuses the slot.
  return slot.alive && slot.generation == h.generation ? &slot : nullptr;
}

const ColliderSlot* PhysicsWorld::Impl::Find(ColliderHandle h) const {
  return const_cast<Impl*>(this)->Find(h);
}

// Testing one direction of the matrix is enough because SetLayerCollision keeps it symmetric. A
// kinematic body against a static one yields no pair unless one of them is a trigger.
bool PhysicsWorld::Impl::PairWanted(std::uint32_t a, std::uint32_t b) const {
  const ColliderSlot& sa = colliders[a];
  const ColliderSlot& sb = colliders[b];
  if ((layerMatrix[sa.layer] & (1u << sb.layer)) == 0) return false;
  // Pairs that could never produce a contact response or an event are not worth a narrow phase.
  if (sa.isTrigger || sb.isTrigger) return sa.bodyType != BodyType::Static || sb.bodyType != BodyType::Static;
  return sa.bodyType == BodyType::Simulated || sb.bodyType == BodyType::Simulated;
}

// Bullet asks this instead of doing its own group and mask test when a pair is about to be
// created. Existing pairs are not asked about again, so a change of layer, type or trigger state
// needs the collider taken out and put back.
bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                             btBroadphaseProxy* p1) const {
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  if (o0->getUserIndex() < 0 || o1->getUserIndex() < 0) return false;
  return impl->PairWanted(SlotIndex(o0), SlotIndex(o1));
}

// Brings flags, mass and activation in line with the slot's bodyType and isTrigger. Call it while
// the collider is out of the world, because Bullet sorts bodies into its lists by these flags when
// they are added.
void PhysicsWorld::Impl::ApplyBodyType(ColliderSlot& slot) {
  const auto flagsFor = [&](const btRigidBody& b) {
    // Clears just the three flags decided here and leaves Bullet's other flags alone.
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    return slot.isTrigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE : flags;
  };
  const auto makeUnmoved = [&](btRigidBody& b, int typeFlag, int activation) {
    // Must come before the flags are set: a mass of 0 makes Bullet raise the static flag by
    // itself, which would be wrong for a kinematic body.
    b.setMassProps(0.0f, btVector3(0, 0, 0));
    b.setCollisionFlags(flagsFor(b) | typeFlag);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Forced, because the plain setter refuses to leave the DISABLE_DEACTIVATION state that a
    // formerly kinematic body is in.
    b.forceActivationState(activation);
  };
  btRigidBody& body = *slot.body;
  switch (slot.bodyType) {
    case BodyType::Static:
      slot.ForEachBody(
          [&](btRigidBody& b) { makeUnmoved(b, btCollisionObject::CF_STATIC_OBJECT, ISLAND_SLEEPING); });
      break;
    case BodyType::Kinematic:
      slot.ForEachBody([&](btRigidBody& b) {
        // Bullet skips sleeping bodies when it derives kinematic velocities, so a kinematic body
        // must not fall asleep.
        makeUnmoved(b, btCollisionObject::CF_KINEMATIC_OBJECT, DISABLE_DEACTIVATION);
      });
      break;
    case BodyType::Simulated: {
      // Only convex shapes are simulated, and they have no chunk bodies.
      const int flags = flagsFor(body);
      btVector3 inertia(0, 0, 0);
      slot.shape.shape->calculateLocalInertia(slot.mass, inertia);
      body.setCollisionFlags(flags);
      body.setMassProps(slot.mass, inertia);
      // The world-space inertia is cached in the body and would otherwise still belong to the old
      // mass or shape.
      body.updateInertiaTensor();
      // Returns the body to normal sleeping behaviour with a fresh timer, whether it was asleep or
      // barred from sleeping before.
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0.0f);
      break;
    }
  }
}

void PhysicsWorld::Impl::AddToWorld(std::uint32_t index) {
  ColliderSlot& slot = colliders[index];
  if (slot.inWorld) return;
  // Set before SyncJoints runs, which adds a joint only if both of its colliders are marked as in
  // the world.
  slot.inWorld = true;
  slot.ForEachBody([&](btRigidBody& b) {
    world.addRigidBody(&b, FilterGroup(slot), FilterMask(slot));
    // Bullet's first bounds are exact, and its ray-box test rejects an axis-parallel ray lying on a
    // box's far face: a ray straight down a terrain's far edge would miss. Padded like moved bodies.
    world.updateSingleAabb(&b);
  });
  if (slot.bodyType == BodyType::Simulated) {
    slot.body->setGravity(ToBt(gravity));
    // Its pairs were just rebuilt (new layer, matrix, shape...): it must look at them again.
    slot.body->activate(true);
  }
  SyncJoints(index);
}

// Does nothing if the collider is already out. Joints on it are taken out first because their
// constraints refer to its bodies; they stay alive and AddToWorld brings them back.
void PhysicsWorld::Impl::RemoveFromWorld(std::uint32_t index) {
  ColliderSlot& slot = colliders[index];
  if (!slot.inWorld) return;
  for (auto& joint : joints) {
    if (joint.alive && joint.inWorld && (joint.a.index == index || joint.b.index == index)) {
      world.removeConstraint(joint.constraint.get());
      joint.inWorld = false;
    }
  }
  slot.ForEachBody([&](btRigidBody& b) { world.removeRigidBody(&b); });
  slot.inWorld = false;
}

// Gives each extra chunk a body at the main body's transform. Old chunk bodies must have left the
// world before this clears them, and ApplyBodyType has to follow to set the flags of the new ones.
void PhysicsWorld::Impl::BuildChunkBodies(std::uint32_t index) {
  ColliderSlot& slot = colliders[index];
  slot.chunkBodies.clear();
  for (const auto& chunk : slot.shape.chunks) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, chunk.get());
    info.m_startWorldTransform = slot.body->getWorldTransform();
    auto body = std::make_unique<btRigidBody>(info);
    // Chunk bodies carry the same slot index as the main body, so filtering treats them as one
    // collider.
    body->setUserIndex(static_cast<int>(index));
    slot.chunkBodies.push_back(std::move(body));
  }
}

// Moves the main body and the chunk bodies together. The transform is Bullet's, with the shape's
// offset already applied. Resetting the interpolation state makes the move a teleport, from which
// no velocity is derived.
void PhysicsWorld::Impl::PlaceBodies(ColliderSlot& slot, const btTransform& t, bool resetInterpolation) {
  slot.ForEachBody([&](btRigidBody& b) {
    b.setWorldTransform(t);
    if (resetInterpolation) {
      b.setInterpolationWorldTransform(t);
      b.setInterpolationLinearVelocity(b.getLinearVelocity());
      b.setInterpolationAngularVelocity(b.getAngularVelocity());
    }
    if (slot.inWorld) world.updateSingleAabb(&b);
  });
}

// Adds every joint on this collider whose two bodies are both in the world.
void PhysicsWorld::Impl::SyncJoints(std::uint32_t index) {
  for (auto& joint : joints) {
    if (!joint.alive || joint.inWorld) continue;
    if (joint.a.index != index && joint.b.index != index) continue;
    if (colliders[joint.a.index].inWorld && colliders[joint.b.index].inWorld) {
      // Bullet's second argument means the opposite of our flag: it disables collisions between
      // the two linked bodies.
      world.addConstraint(joint.constraint.get(), !joint.collideConnected);
      joint.inWorld = true;
    }
  }
}

// --- PhysicsWorld: settings and stepping -------------------------------------------------------

namespace {

// Called from the constructor's initialiser list, so the counting is in place before Impl's own
// constructor makes Bullet allocate.
std::unique_ptr<PhysicsWorld::Impl> MakeImpl(const PhysicsWorldSettings& settings) {
  // Before the library allocates anything for this world.
  CountPhysicsLibraryAllocations();
  return std::make_unique<PhysicsWorld::Impl>(settings);
}

}  // namespace

PhysicsWorld::PhysicsWorld(const PhysicsWorldSettings& settings) : _impl(MakeImpl(settings)) {}
// Defaulted here, where Impl is a complete type, because destroying it needs the full definition.
PhysicsWorld::~PhysicsWorld() = default;

// Sleeping bodies receive the new value but are not woken, so one resting in the air stays there
// until something activates it.
void PhysicsWorld::SetGravity(Vector3 gravity) {
  _impl->gravity = gravity;
  _impl->world.setGravity(ToBt(gravity));
  // Bullet only updates awake bodies; sleeping and disabled ones must fall the same way later.
  for (auto& slot : _impl->colliders) {
    if (slot.alive && slot.bodyType == BodyType::Simulated) slot.body->setGravity(ToBt(gravity));
  }
}

Vector3 PhysicsWorld::Gravity() const { return _impl->gravity; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { _impl->queriesHitTriggers = hit; }
bool PhysicsWorld::QueriesHitTriggers() const { return _impl->queriesHitTriggers; }

// Writes both rows so that the matrix stays symmetric. A layer can also be paired with itself, in
// which case both writes hit the same bit.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) {
    Log::Error("Physics: layer pair {0}, {1} is outside 0..31", a, b);
    return;
  }
  auto& m = _impl->layerMatrix;
  const std::uint32_t before = m[a];
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
  // Row a alone tells whether anything changed, since row b mirrors it. Returning here spares the
  // removal and re-insertion below.
  if (m[a] == before) return;
  // Existing pairs were filtered with the old matrix: re-insert the colliders of both layers.
  for (std::uint32_t i = 0; i < _impl->colliders.size(); ++i) {
    ColliderSlot& slot = _impl->colliders[i];
    if (!slot.alive || !slot.inWorld || (slot.layer != a && slot.layer != b)) continue;
    _impl->RemoveFromWorld(i);
    _impl->AddToWorld(i);
  }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) return false;
  return (_impl->layerMatrix[a] >> b) & 1u;
}

void PhysicsWorld::Step(float dt) {
  // Written as a negation so that NaN is refused as well as zero and negative times.
  if (!(dt > 0.0f) || !std::isfinite(dt)) {
    Log::Error("Physics: step of {0} s ignored", dt);
    return;
  }
  // The step moves leaves between the broadphase's trees; the next queries gather afresh.
  _impl->region.valid = false;
  // With 0 substeps Bullet takes a single step of exactly dt and carries no remainder over to the
  // next call.
  _impl->world.stepSimulation(dt, 0, dt);
  _impl->CollectEvents();
  auto& awake = _impl->awakeBodies;
  awake.clear();
  for (std::uint32_t i = 0; i < _impl->colliders.size(); ++i) {
    const ColliderSlot& slot = _impl->colliders[i];
    // Read after the step, so a body that fell asleep during it is already left out.
    if (slot.alive && slot.inWorld && slot.bodyType == BodyType::Simulated && slot.body->isActive()) {
      awake.push_back(_impl->HandleOf(i));
    }
  }
}

const std::vector<ContactEvent>& PhysicsWorld::Events() const { return _impl->events; }
// The next Step replaces the contents. A body woken in between does not show up before then.
const std::vector<ColliderHandle>& PhysicsWorld::AwakeBodies() const { return _impl->awakeBodies; }

// --- colliders ---------------------------------------------------------------------------------

ColliderHandle PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
  // Built into a local before a slot is claimed, so a bad shape leaves the world unchanged.
  ShapeStorage storage;
  if (!Impl::BuildShape(desc.shape, storage)) {
    Log::Error("Physics: collider not created, its shape is unusable");
    return {};
  }
  std::uint32_t index;
  if (!_impl->freeColliders.empty()) {
    index = _impl->freeColliders.back();
    _impl->freeColliders.pop_back();
  } else {
    index = static_cast<std::uint32_t>(_impl->colliders.size());
    _impl->colliders.emplace_back();
  }
  // Taken only after emplace_back, which may move the whole array.
  ColliderSlot& slot = _impl->colliders[index];
  // Skips 0, the generation of null handles: after 0xffffffff comes 1.
  slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
  slot.alive = true;
  slot.enabled = desc.enabled;
  slot.inWorld = false;
  slot.isTrigger = desc.isTrigger;
  slot.layer = ClampLayer(desc.layer);
  slot.bodyType = desc.bodyType;
  if (slot.bodyType == BodyType::Simulated && !storage.simulatable) {
    Log::Error("Physics: meshes and heightfields cannot be simulated; the collider is static");
    slot.bodyType = BodyType::Static;
  }
  // A non-finite mass counts as 1 here, whereas SetMass turns it into kMinMass.
  slot.mass = std::max(kMinMass, std::isfinite(desc.mass) ? desc.mass : 1.0f);
  slot.userValue = desc.userValue;
  slot.shape = std::move(storage);
  slot.queryStamp = 0;
  slot.hitStamp = 0;

  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, slot.shape.shape.get());
  // The offset leads from our pose to Bullet's centre. A 100 x 100 terrain with heights 0 to 20
  // has offset (50, 10, 50), so a pose at the origin puts the body there.
  info.m_startWorldTransform = ToBt(desc.pose) * slot.shape.offset;
  info.m_linearDamping = desc.linearDamping;
  info.m_angularDamping = desc.angularDamping;
  slot.body = std::make_unique<btRigidBody>(info);
  slot.body->setUserIndex(static_cast<int>(index));
  _impl->BuildChunkBodies(index);
  _impl->ApplyBodyType(slot);
  // For static and kinematic colliders the description's velocities are ignored and the body stays
  // at the zero that ApplyBodyType set.
  if (slot.bodyType == BodyType::Simulated) {
    slot.body->setLinearVelocity(ToBt(desc.linearVelocity));
    slot.body->setAngularVelocity(ToBt(desc.angularVelocity));
  }
  ++_impl->liveColliders;
  // A disabled collider still gets its slot, body and handle; it is just not in the Bullet world.
  if (slot.enabled) _impl->AddToWorld(index);
  return _impl->HandleOf(index);
}

// The position is where the corner of sample (0, 0) lies. Everything not passed in, such as
// rotation, keeps ColliderDesc's default.
ColliderHandle PhysicsWorld::CreateTerrainCollider(const HeightfieldShape& grid, Vector3 position, int layer,
                                                   std::uint64_t userValue) {
  ColliderDesc desc;
  desc.shape = grid;
  desc.pose.position = position;
  desc.layer = layer;
  desc.userValue = userValue;
  return CreateCollider(desc);
}

void PhysicsWorld::DestroyCollider(ColliderHandle collider) {
  ColliderSlot* slot = _impl->Find(collider);
  if (!slot) return;
  // Unlike disabling, destroying a collider also ends its joints, because their constraints hold
  // references to the body freed below.
  for (std::uint32_t j = 0; j < _impl->joints.size(); ++j) {
    const JointSlot& joint = _impl->joints[j];
    if (joint.alive && (joint.a == collider || joint.b == collider)) DestroyJoint({j, joint.generation});
  }
  _impl->RemoveFromWorld(collider.index);
  // Bodies point at their shapes, so they are freed first. The slot itself stays in the array for
  // reuse, which keeps the other colliders' indices valid.
  slot->chunkBodies.clear();
  slot->body.reset();
  slot->shape = ShapeStorage{};
  slot->alive = false;
  _impl->freeColliders.push_back(collider.index);
  --_impl->liveColliders;
}

bool PhysicsWorld::IsValid(ColliderHandle collider) const { return _impl->Find(collider) != nullptr; }
int PhysicsWorld::ColliderCount() const { return _impl->liveColliders; }

// Teleports the collider: no velocity results from the jump, and a simulated body keeps the one it
// had and is woken.
void PhysicsWorld::SetPose(ColliderHandle collider, const Pose& pose) {
  ColliderSlot* slot = _impl->Find(collider);
  if (!slot) return;
  _impl->PlaceBodies(*slot, ToBt(pose) * slot->shape.offset, true);
  if (slot->bodyType == BodyType::Simulated) slot->body->activate(true);
}

// For kinematic colliders the move counts as motion over the next step: 0.1 units with a step of
// 0.02 s gives 5 units per second. Of several calls between two steps, only the last pose matters.
// Other body types are teleported.
void PhysicsWorld::MoveKinematic(ColliderHandle collider, const Pose& pose) {
  ColliderSlot* slot = _impl->Find(collider);
  if (!slot) return;
  if (slot->bodyType != BodyType::Kinematic) {
    SetPose(collider, pose);
    return;
  }
  // The interpolation transform keeps the last step's pose; Bullet derives the velocity from the gap.
  _impl->PlaceBodies(*slot, ToBt(pose) * slot->shape.offset, false);
}

// Teleports through SetPose and keeps the rotation; SetRotation does the same with the position
// kept.
void PhysicsWorld::SetPosition(ColliderHandle collider, Vector3 position) {
  if (!IsValid(collider)) return;
  Pose pose = GetPose(collider);
  pose.position = position;
  SetPose(collider, pose);
}

void PhysicsWorld::SetRotation(ColliderHandle collider, Quaternion rotation) {
  if (!IsValid(collider)) return;
  Pose pose = GetPose(collider);
  pose.rotation = rotation;
  SetPose(collider, pose);
}

// Undoes the offset: the body sits at pose * offset, so the pose is body * inverse offset. A stale
// handle gives a default Pose.
Pose PhysicsWorld::GetPose(ColliderHandle collider) const {
  const ColliderSlot* slot = _impl->Find(collider);
  if (!slot) return {};
  return FromBt(slot->body->getWorldTransform() * slot->shape.offset.inverse());
}

// The body keeps its pose and velocity while disabled, and the joints on it leave and return along
// with it.
void PhysicsWorld::SetEnabled(ColliderHandle collider, bool enabled) {
  ColliderSlot* slot = _impl->Find(collider);
  if (!slot || slot->enabled == enabled) return;
  slot->enabled = enabled;
  if (enabled) {
    _impl->AddToWorld(collider.index);
  } else {
    _impl->RemoveFromWorld(collider.index);
  }
}

bool PhysicsWorld::IsEnabled(ColliderHandle collider) const {
  const ColliderSlot* slot = _impl->Find(collider);
  return slot && slot->enabled;
}

void PhysicsWorld::SetLayer(ColliderHandle collider, int layer) {
  ColliderSlot* slot = _impl->Find(collider);
  if (!slot) return;
  layer = ClampLayer(layer);
  if (slot->layer == layer) return;
  // Remembered so that a disabled collider is not put into the world by a change of layer.
  const bool wasIn = slot->inWorld;
  _impl->RemoveFromWorld(collider.index);
  slot->layer = layer;
  if (wasIn) _impl->AddToWorld(collider.index);
}

int PhysicsWorld::GetLayer(ColliderHandle collider) const {
  const ColliderSlot* slot = _impl->Find(collider);
  return slot ? slot->layer : 0;
}

void PhysicsWorld::SetTrigger(ColliderHandle collider, bool isTrigger) {
  ColliderSlot* slot = _impl->Find(collider);
  if (!slot || slot->isTrigger == isTrigger) return;
  const bool wasIn = slot->inWorld;
  _impl->RemoveFromWorld(collider.index);
  slot->isTrigger = isTrigger;
  // The trigger state is held in a body flag, which is only rewritten here.
  _impl->ApplyBodyType(*slot);
  if (wasIn) _impl->AddToWorld(collider.index);
}

bool PhysicsWorld::IsTrigger(ColliderHandle collider) const {
  const ColliderSlot* slot = _impl->Find(collider);
  return slot && slot->isTrigger;
}

void PhysicsWorld::SetUserValue(ColliderHandle collider, std::uint64_t value) {
  if (ColliderSlot* slot = _impl->Find(collider)) slot->userValue = value;
}

std::uint64_t PhysicsWorld::GetUserValue(ColliderHandle collider) const {
  const ColliderSlot* slot = _impl->Find(collider);
  return slot ? slot->userValue : 0;
}

// Keeps handle, pose, layer and joints. The new shape is built and checked before the old one is
// touched, so on false the collider is unchanged.
bool PhysicsWorld::SetShape(ColliderHandle collider, const ColliderShape& shape) {
  ColliderSlot* slot = _impl->Find(collider);
  if (!slot) return false;
  ShapeStorage storage;
  if (!Impl::BuildShape(shape, storage)) {
    Log::Error("Physics: shape not changed, the new one is unusable");
    return false;
  }
  if (slot->bodyType == BodyType::Simulated && !storage.simulatable) {
    Log::Error("Physics: shape not changed, a simulated body cannot take a mesh or heightfield");
    return false;
  }
  // Must be read before the shape is replaced, since GetPose uses the old shape's offset.
  const Pose pose = GetPose(collider);
  const bool wasIn = slot->inWorld;
  _impl->RemoveFromWorld(collider.index);
  slot->chunkBodies.clear();  // they point into the old shape
  // Frees the shape the body still points at. Nothing may use the body before setCollisionShape on
  // the next line.
  slot->shape = std::move(storage);
  slot->body->setCollisionShape(slot->shape.shape.get());
  const btTransform t = ToBt(pose) * slot->shape.offset;
  slot->body->setWorldTransform(t);
  slot->body->setInterpolationWorldTransform(t);
  _impl->BuildChunkBodies(collider.index);
  // Recomputes a simulated body's inertia, which depends on the new shape.
  _impl->ApplyBodyType(*slot);
  if (wasIn) _impl->AddToWorld(collider.index);
  return true;
}

// A stale handle also reads as Box, so check IsValid where the difference matters.
ShapeType PhysicsWorld::GetShapeType(ColliderHandle collider) const {
  const ColliderSlot* slot = _impl->Find(collider);
  return slot ? slot->shape.type : ShapeType::Box;
}

// Rebuilds the whole terrain shape through SetShape, even if a single sample differs. The stored
// grid holds the resolved representation and chunk count, so the new shape has the same layout.
bool PhysicsWorld::SetHeightfieldHeights(ColliderHandle collider, std::span<const float> heights) {
  ColliderSlot* slot = _impl->Find(collider);
  if (!slot || slot->shape.type != ShapeType::Heightfield) return false;
  HeightfieldShape grid = slot->shape.grid;
  if (heights.size() != static_cast<std::size_t>(grid.samplesX) * static_cast<std::size_t>(grid.samplesZ)) {
    Log::Error("Physics: heightfield update has {0} samples, the collider has {1}", heights.size(),
               grid.samplesX * grid.samplesZ);
    return false;
  }
  // These are raw samples as at creation; BuildHeightfield multiplies them by the grid's size.y
  // again.
  grid.heights = heights;
  return SetShape(collider, grid);
}

// --- rigid bodies ------------------------------------------------------------------------------

bool PhysicsWorld::SetBodyType(ColliderHandle collider, BodyType type) {
  ColliderSlot* slot = _impl->Find(collider);
  if (!slot) return false;
  // Setting the current type succeeds without touching velocity or sleep state.
  if (slot->bodyType == type) return true;
  if (type == BodyType::Simulated && !slot->shape.simulatable) {
    Log::Error("Physics: meshes and heightfields cannot be simulated; body type unchanged");
    return false;
  }
  const bool wasIn = slot->inWorld;
  _impl->RemoveFromWorld(collider.index);
  slot->bodyType = type;
  // Turning a simulated body static or kinematic zeroes its velocity, so switching back starts it
  // from rest with the mass stored in the slot.
  _impl->ApplyBodyType(*slot);
  if (wasIn) _impl->AddToWorld(collider.index);
  return true;
}

BodyType PhysicsWorld::GetBodyType(ColliderHandle collider) const {
  const ColliderSlot* slot = _impl->Find(collider);
  return slot ? slot->bodyType : BodyType::Static;
}

void PhysicsWorld::SetMass(ColliderHandle collider, float mass) {
  ColliderSlot* slot = _impl->Find(collider);
  if (!slot) return;
  // A zero mass would turn a Bullet body static; keep it a (very light) simulated body instead.
  slot->mass = std::max(kMinMass, std::isfinite(mass) ? mass : kMinMass);
  // For other types the mass is only stored, and ApplyBodyType uses it once the collider becomes
  // simulated.
  if (slot->bodyType == BodyType::Simulated) {
    btVector3 inertia(0, 0, 0);
    slot->shape.shape->calculateLocalInertia(slot->mass, inertia);
    slot->body->setMassProps(slot->mass, inertia);
    slot->body->updateInertiaTensor();
  }
}

float PhysicsWorld::GetMass(ColliderHandle collider) const {
  const ColliderSlot* slot = _impl->Find(collider);
  return slot ? slot->mass : 0.0f;
}

namespace {

// Gate for the calls that push, wake or put bodies to sleep: null for a stale handle or another
// body type, which turns those calls into no-ops.
btRigidBody* SimulatedBody(PhysicsWorld::Impl& impl, ColliderHandle collider) {
  ColliderSlot* slot = impl.Find(collider);
  return slot && slot->bodyType == BodyType::Simulated ? slot->body.get() : nullptr;
}

}  // namespace

void PhysicsWorld::SetLinearVelocity(ColliderHandle collider, Vector3 velocity) {
  if (btRigidBody* body = SimulatedBody(*_impl, collider)) {
    body->setLinearVelocity(ToBt(velocity));
    // A sleeping body is not integrated, so the velocity would have no effect until something else
    // woke it.
    body->activate(true);
  }
}

Vector3 PhysicsWorld::GetLinearVelocity(ColliderHandle collider) const {
  const ColliderSlot* slot = _impl->Find(collider);
  return slot ? FromBt(slot->body->getLinearVelocity()) : Vector3{};
}

void PhysicsWorld::SetAngularVelocity(ColliderHandle collider, Vector3 velocity) {
  if (btRigidBody* body = SimulatedBody(*_impl, collider)) {
    body->setAngularVelocity(ToBt(velocity));
    body->activate(true);
  }
}

Vector3 PhysicsWorld::GetAngularVelocity(ColliderHandle collider) const {
  const ColliderSlot* slot = _impl->Find(collider);
  return slot ? FromBt(slot->body->getAngularVelocity()) : Vector3{};
}

// Forces add up until the next Step, which applies and then clears them, so a lasting push has to
// be repeated before each step.
void PhysicsWorld::AddForce(ColliderHandle collider, Vector3 force) {
  if (btRigidBody* body = SimulatedBody(*_impl, collider)) {
    body->applyCentralForce(ToBt(force));
    body->activate(true);
  }
}

void PhysicsWorld::AddTorque(ColliderHandle collider, Vector3 torque) {
  if (btRigidBody* body = SimulatedBody(*_impl, collider)) {
    body->applyTorque(ToBt(torque));
    body->activate(true);
  }
}

// Changes the velocity at once, independent of the step length: an impulse of 10 on a mass of 2
// adds 5.
void PhysicsWorld::AddImpulse(ColliderHandle collider, Vector3 impulse) {
  if (btRigidBody* body = SimulatedBody(*_impl, collider)) {
    body->applyCentralImpulse(ToBt(impulse));
    body->activate(true);
  }
}

void PhysicsWorld::AddImpulseAtPoint(ColliderHandle collider, Vector3 impulse, Vector3 worldPoint) {
  if (btRigidBody* body = SimulatedBody(*_impl, collider)) {
    // Bullet expects the point relative to the centre of mass, in world axes. A point off the line
    // of the impulse through that centre adds spin.
    body->applyImpulse(ToBt(impulse), ToBt(worldPoint) - body->getCenterOfMassPosition());
    body->activate(true);
  }
}

// Works for any body type. ApplyBodyType leaves damping alone, so the value is still there when
// the body becomes simulated.
void PhysicsWorld::SetDamping(ColliderHandle collider, float linear, float angular) {
  if (ColliderSlot* slot = _impl->Find(collider)) slot->body->setDamping(linear, angular);
}

// Velocities are zeroed first so that the body starts from rest when it is woken.
void PhysicsWorld::Sleep(ColliderHandle collider) {
  if (btRigidBody* body = SimulatedBody(*_impl, collider)) {
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(ISLAND_SLEEPING);
  }
}

void PhysicsWorld::WakeUp(ColliderHandle collider) {
  if (btRigidBody* body = SimulatedBody(*_impl, collider)) body->activate(true);
}

// Static bodies carry the same Bullet state, so the type is checked too and they report false.
bool PhysicsWorld::IsSleeping(ColliderHandle collider) const {
  const ColliderSlot* slot = _impl->Find(collider);
  return slot && slot->bodyType == BodyType::Simulated && slot->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace Engine
