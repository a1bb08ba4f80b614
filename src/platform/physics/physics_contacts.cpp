// Turning Bullet's contact manifolds into ordered enter/exit events after each step.

#include <algorithm>
#include <limits>
#include <tuple>

#include "platform/physics/physics_world_impl.h"

namespace Engine {

namespace {

// The sort order of both pair lists. Generations and the trigger flag are part of it, so a
// collider that replaced another in the same slot, or one whose flag changed, counts as a
// different pair.
auto PairKey(const PairState& p) {
  return std::make_tuple(p.a.index, p.b.index, p.a.generation, p.b.generation, p.trigger);
}

bool PairLess(const PairState& x, const PairState& y) { return PairKey(x) < PairKey(y); }
bool SamePair(const PairState& x, const PairState& y) { return PairKey(x) == PairKey(y); }

// Keeps the deepest points when several manifolds (compound children) describe one pair.
void MergePoints(PairState& into, const PairState& from) {
  for (int i = 0; i < from.pointCount; ++i) {
    const ContactPoint& p = from.points[i];
    if (into.pointCount < kMaxContactPoints) {
      into.points[into.pointCount++] = p;
      continue;
    }
    // The array is full here, so all of it may be searched. With -0.04, -0.03, -0.02 and -0.01
    // stored, a new point at -0.025 replaces the one at -0.01.
    auto shallowest =
        std::max_element(into.points.begin(), into.points.end(),
                         [](const auto& l, const auto& r) { return l.separation < r.separation; });
    if (p.separation < shallowest->separation) *shallowest = p;
  }
}

// For an exit, p comes from the previous step's list, so the handles and user values are the ones
// recorded while the pair still touched.
ContactEvent MakeEvent(const PairState& p, bool enter) {
  ContactEvent e;
  if (p.trigger) {
    e.type = enter ? ContactEventType::TriggerEnter : ContactEventType::TriggerExit;
  } else {
    e.type = enter ? ContactEventType::CollisionEnter : ContactEventType::CollisionExit;
  }
  e.a = p.a;
  e.b = p.b;
  e.userValueA = p.userValueA;
  e.userValueB = p.userValueB;
  if (enter && !p.trigger) {
    e.pointCount = p.pointCount;
    e.points = p.points;
    float deepest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < p.pointCount; ++i) {
      if (p.points[i].separation < deepest) {
        deepest = p.points[i].separation;
        e.normal = p.points[i].normal;
      }
    }
  }
  return e;
}

}  // namespace

// Builds this step's sorted list of pairs without duplicates, then merges it with the previous
// step's list: a pair found only in the old one exits, one found only in the new one enters, and
// one in both reports nothing. Both lists must follow PairLess, or the merge would report false
// exits and enters.
void PhysicsWorld::Impl::CollectEvents() {
  pairsNow.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int count = manifold->getNumContacts();
    // Bullet keeps a manifold while the bodies' bounds overlap, even when it holds no points.
    if (count == 0) continue;
    const std::uint32_t i0 = SlotIndex(manifold->getBody0());
    const std::uint32_t i1 = SlotIndex(manifold->getBody1());
    const ColliderSlot& s0 = colliders[i0];
    const ColliderSlot& s1 = colliders[i1];
    PairState pair;
    pair.trigger = s0.isTrigger || s1.isTrigger;
    if (pair.trigger) {
      // Triggers count real overlap only, not the near-miss points Bullet keeps for the solver.
      bool overlapping = false;
      for (int c = 0; c < count && !overlapping; ++c)
        overlapping = manifold->getContactPoint(c).getDistance() <= 0.0f;
      if (!overlapping) continue;
    }
    // The smaller slot index becomes a in whichever order Bullet stores the bodies, so the pair
    // keeps its key between steps. With body 0 in slot 7 and body 1 in slot 3, a is slot 3 and the
    // normal below is negated.
    const bool zeroIsA = i0 < i1;
    pair.a = HandleOf(zeroIsA ? i0 : i1);
    pair.b = HandleOf(zeroIsA ? i1 : i0);
    pair.userValueA = colliders[pair.a.index].userValue;
    pair.userValueB = colliders[pair.b.index].userValue;
    // Solid pairs have no distance check, so a near point with a positive separation already
    // counts as contact.
    if (!pair.trigger) {
      for (int c = 0; c < count && c < kMaxContactPoints; ++c) {
        const btManifoldPoint& mp = manifold->getContactPoint(c);
        ContactPoint& p = pair.points[pair.pointCount++];
        p.point = FromBt((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 towards body 0.
        p.normal = FromBt(zeroIsA ? mp.m_normalWorldOnB : -mp.m_normalWorldOnB);
        p.separation = mp.getDistance();
        p.impulse = mp.getAppliedImpulse();
      }
    }
    pairsNow.push_back(pair);
  }

  std::sort(pairsNow.begin(), pairsNow.end(), PairLess);
  // Compacts in place: sorting has put equal pairs side by side, and kept never runs ahead of i.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pairsNow.size(); ++i) {
    if (kept > 0 && SamePair(pairsNow[kept - 1], pairsNow[i])) {
      MergePoints(pairsNow[kept - 1], pairsNow[i]);
    } else {
      pairsNow[kept++] = pairsNow[i];
    }
  }
  pairsNow.resize(kept);

  events.clear();
  std::size_t b = 0, n = 0;
  // With P and Q before and Q and R now, in that order, P exits, Q advances both lists silently
  // and R enters.
  while (b < pairsBefore.size() || n < pairsNow.size()) {
    if (n == pairsNow.size() || (b < pairsBefore.size() && PairLess(pairsBefore[b], pairsNow[n]))) {
      events.push_back(MakeEvent(pairsBefore[b++], false));
    } else if (b == pairsBefore.size() || PairLess(pairsNow[n], pairsBefore[b])) {
      events.push_back(MakeEvent(pairsNow[n++], true));
    } else {
      ++b;
      ++n;
    }
  }
  // Within one index pair, exits first (a replaced collider or a trigger flag that changed).
  std::sort(events.begin(), events.end(), [](const ContactEvent& x, const ContactEvent& y) {
    // false sorts before true, which puts exits first. A pair that turned from trigger to solid
    // needs this, since by key its solid enter comes before its trigger exit.
    const bool xEnter =
        x.type == ContactEventType::TriggerEnter || x.type == ContactEventType::CollisionEnter;
    const bool yEnter =
        y.type == ContactEventType::TriggerEnter || y.type == ContactEventType::CollisionEnter;
    return std::make_tuple(x.a.index, x.b.index, xEnter, x.a.generation, x.b.generation, x.type) <
           std::make_tuple(y.a.index, y.b.index, yEnter, y.a.generation, y.b.generation, y.type);
  });
  // This step's list becomes the next call's old one; the swap keeps both buffers' capacity.
  pairsBefore.swap(pairsNow);
}

}  // namespace Engine
