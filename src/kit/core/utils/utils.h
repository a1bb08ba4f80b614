#pragma once
// Stateless helpers of the kit, main thread only.
//
// Sections:
//   1. Rounding (half to even; decimals scaled in single precision)   utils_rounding.cpp
//   2. Bit masks and layers                                           utils_math.cpp
//   3. Centres and boxes in the ground plane                          (templates below)
//   4. Directions and rotation                                        utils_math.cpp
//   5. Launch data                                                    utils_math.cpp
//   6. Interpolation and easing                                       utils_math.cpp
//   7. Listener cleanup                                               (templates below)
//   8. Random choice, on the engine's shared stream                   (templates below)
//   9. Components and objects                                         utils_objects.cpp
//  10. Collections                                                    (templates below)
//  11. Timed routines                                                 utils_objects.cpp
//  12. Delimiter-separated text tables                                utils_csv.cpp

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/utils/data_table.h"
#include "kit/core/utils/launch_data.h"
#include "platform/core/component.h"
#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/events/event.h"
#include "platform/log/log.h"
#include "platform/math/bounds.h"
#include "platform/math/keyframed_curve.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Tellwick::Kit::Core {

namespace detail {
inline Engine::Vector3 PositionOf(const Engine::Vector3& position) { return position; }
inline Engine::Vector3 PositionOf(const Engine::Component* component) {
  return component->GetTransform()->GetPosition();
}
inline Engine::Vector3 PositionOf(const Engine::SceneObject* object) {
  return object->GetTransform()->GetPosition();
}
template <class T>
Engine::Vector3 PositionOf(const Engine::Ref<T>& ref) {
  return PositionOf(ref.Get());
}
inline bool IsPresent(const Engine::Vector3&) { return true; }
inline bool IsPresent(const Engine::Object* object) { return Engine::IsAlive(object); }
template <class T>
bool IsPresent(const Engine::Ref<T>& ref) {
  return static_cast<bool>(ref);
}

struct GroundExtent {
  float minX, maxX, minZ, maxZ;
  bool any = false;
};

template <class Range>
GroundExtent MeasureGround(const Range& items) {
  GroundExtent e{0.0f, 0.0f, 0.0f, 0.0f, false};
  for (const auto& item : items) {
    if (!IsPresent(item)) continue;
    const Engine::Vector3 p = PositionOf(item);
    if (!e.any) {
      e = {p.x, p.x, p.z, p.z, true};
      continue;
    }
    e.minX = std::min(e.minX, p.x);
    e.maxX = std::max(e.maxX, p.x);
    e.minZ = std::min(e.minZ, p.z);
    e.maxZ = std::max(e.maxZ, p.z);
  }
  return e;
}
}  // namespace detail

class Utils {
 public:
  Utils() = delete;

  // 1. Rounding. count is the number of decimal places; count <= 0 works on whole numbers.
  static float Round(float value, int count = 0);
  static int RoundToInt(float value, int count = 0);
  // With decimals, rounds to count places first (2.96 at 1 place floors to 3).
  static int FloorToInt(float value, int count = 0);
  static float Floor(float value, int count = 0);
  static float Ceil(float value, int count = 0);
  static int CeilToInt(float value, int count = 0);
  // Whole numbers computed in single precision; count has no effect.
  static double Round(double value, int count = 0);
  static double Floor(double value, int count = 0);
  static double Ceil(double value, int count = 0);

  // 2. Bit masks. A value is contained when all of its bits are set in master; 0 always is.
  static bool BitContains(int master, int value) { return (value & ~master) == 0; }
  static bool BitContainsAll(int master, std::span<const int> values);
  static bool BitContainsAll(int master, std::initializer_list<int> values) {
    return BitContainsAll(master, std::span<const int>(values.begin(), values.size()));
  }
  static int BitCombine(int master, std::span<const int> values);
  static int BitCombine(int master, std::initializer_list<int> values) {
    return BitCombine(master, std::span<const int>(values.begin(), values.size()));
  }
  // Toggles the bits of every value in turn (set bits clear, clear bits set).
  static int BitRemove(int master, std::span<const int> values);
  static int BitRemove(int master, std::initializer_list<int> values) {
    return BitRemove(master, std::span<const int>(values.begin(), values.size()));
  }
  // Bit (layer mod 32) of the mask.
  static bool LayerInMask(int layer, Engine::LayerMask mask) {
    return ((mask.value >> (layer & 31)) & 1u) != 0;
  }

  // 3. Centres and boxes over positions, components or scene objects (their world positions), in the
  // ground plane: y of the centre and of the size is 0. Missing objects are skipped; a sequence with
  // nothing in it is a caller error and gives the zero centre and an empty box.
  template <class Range>
  static Engine::Vector3 GetCenter(const Range& items) {
    const detail::GroundExtent e = detail::MeasureGround(items);
    return {(e.minX + e.maxX) / 2.0f, 0.0f, (e.minZ + e.maxZ) / 2.0f};
  }
  template <class Range>
  static Engine::Bounds GetBounds(const Range& items) {
    const detail::GroundExtent e = detail::MeasureGround(items);
    return Engine::Bounds({(e.minX + e.maxX) / 2.0f, 0.0f, (e.minZ + e.maxZ) / 2.0f},
                          {e.maxX - e.minX, 0.0f, e.maxZ - e.minZ});
  }
  static Engine::Vector3 GetCenter(std::initializer_list<Engine::Vector3> positions) {
    return GetCenter(std::span<const Engine::Vector3>(positions.begin(), positions.size()));
  }
  static Engine::Bounds GetBounds(std::initializer_list<Engine::Vector3> positions) {
    return GetBounds(std::span<const Engine::Vector3>(positions.begin(), positions.size()));
  }
  // Overlap of the two boxes flattened onto the XY plane (touching counts).
  static bool Intersects2D(Engine::Bounds a, Engine::Bounds b);
  // True when b1 holds other's minimum or maximum corner, faces included.
  static bool IsInBounds(const Engine::Bounds& b1, const Engine::Bounds& other);

  // 4. Directions and rotation. Angles in degrees unless the name says radians.
  static Engine::Vector3 GetCirclePositionRad(float radius, float angle);
  // Turns vector about y in the ground plane and normalizes it (zero for a length <= 1e-5); y is dropped.
  static Engine::Vector3 RotateY(Engine::Vector3 vector, float angleDeg);
  static Engine::Vector3 GetCirclePositionDeg(float radius, float angle);
  static Engine::Vector3 GetCirclePositionDeg(float radius, float angle, Engine::Vector3 forward);
  // Work on the world rotation as Euler angles, each wrapped into [0, 360) first.
  static void OffsetRotationZ(Engine::Transform* transform, float value);
  static void SetRotationZ(Engine::Transform* transform, float value);
  // The engine has no 2D rigid bodies: pass the body's position.
  static float GetRotationTowards(Engine::Vector2 bodyPosition, Engine::Vector2 target);
  static void SetScale2D(Engine::Transform* transform, float value);
  static Engine::Quaternion GetQuaternionDelta(Engine::Quaternion from, Engine::Quaternion to);
  // 0.9 of the delta's angle in radians per second of this frame, about its axis (angles above 180
  // degrees count the other way round).
  static Engine::Vector3 GetAngularVelocity(Engine::Quaternion delta);
  static Engine::Vector3 GetAngularVelocity(Engine::Quaternion a, Engine::Quaternion b);
  static Engine::Vector3 GetVelocity(Engine::Vector3 posDelta, float deltaTime) {
    return posDelta / deltaTime;
  }
  // Between world positions; 0 when either object is missing.
  static float GetDistance(const Engine::SceneObject* a, const Engine::SceneObject* b);

  // 5. Launch data: the velocity that throws a body from start over an apex h above it onto target
  // under the vertical acceleration gravity (negative is down).
  static LaunchData CalculateLaunchData(Engine::Vector3 startPosition, Engine::Vector3 targetPosition,
                                        float h, float gravity);

  // 6. Interpolation and easing.
  // 0 at or below toMin, 1 at or above toMax, linear between.
  static float Remap(float value, float toMin, float toMax);
  static float Remap2(float value, float inMin, float inMax, float outMin = 0.0f, float outMax = 1.0f);
  static float InOutCubic(float t);
  // A point on the polyline through positions, t counted in segments and clamped; zero when empty.
  static Engine::Vector3 Lerp(std::span<const Engine::Vector3> positions, float t);
  static Engine::Vector3 Lerp(std::initializer_list<Engine::Vector3> positions, float t) {
    return Lerp(std::span<const Engine::Vector3>(positions.begin(), positions.size()), t);
  }
  // Moves current towards value by the clamped factor t and returns it.
  static float Lerp(float& current, float value, float t);
  static Engine::Vector3 FindNearestPointOnLine(Engine::Vector3 origin, Engine::Vector3 end,
                                                Engine::Vector3 point);
  // Time of the last key; 0 without keys.
  static float GetMaxTime(const Engine::KeyframedCurve& curve) { return curve.LastKeyTime(); }
  // Largest last-key time of the curves that have keys; 0 when none has. Null entries are skipped.
  static float GetMaxTimeFromCurves(std::span<const Engine::KeyframedCurve> curves);
  static float GetMaxTimeFromCurves(std::span<const Engine::KeyframedCurve* const> curves);

  // 7. Listener cleanup: drops the listeners whose object was destroyed; the one-argument form logs
  // how many.
  template <class... Args>
  static void RemoveEmptyListeners(Engine::Event<Args...>& event) {
    const int removed = event.RemoveDestroyedTargets();
    if constexpr (sizeof...(Args) == 1) Engine::Log::Info("Removed '{0}' empty listeners", removed);
  }

  // 8. Random choice on the engine's shared stream. A uniformly chosen element, or the empty value
  // (null for pointers and references) when there is none; nothing is drawn then.
  template <std::ranges::random_access_range Range>
  requires std::ranges::sized_range<Range>
  static std::ranges::range_value_t<Range> GetRandom(const Range& items) {
    const auto size = static_cast<int>(std::ranges::size(items));
    if (size == 0) return {};
    return std::ranges::begin(items)[Engine::Random::Global().Range(0, size)];
  }
  // amount distinct values in pick order; the whole list in order when amount >= its size. A list
  // with fewer distinct values than amount gives all of them.
  template <class T>
  static std::vector<T> GetRandom(const std::vector<T>& list, int amount);
  // Reorders in place and returns the list.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list);

  // 9. Components and objects. The object's component of that type, added when missing; null for a
  // missing object, or (with an error logged) for a name that names no component type.
  template <class T>
  static T* RequireComponent(Engine::SceneObject* object) {
    if (!Engine::IsAlive(object)) return nullptr;
    if (T* found = object->GetComponent<T>()) return found;
    return object->AddComponent<T>();
  }
  template <class T>
  static T* RequireComponent(Engine::Component* component) {
    return Engine::IsAlive(component) ? RequireComponent<T>(component->GetSceneObject()) : nullptr;
  }
  static Engine::Component* RequireComponent(Engine::SceneObject* object, std::string_view typeName);
  static Engine::Component* RequireComponent(Engine::Component* component, std::string_view typeName);
  static void SetActive(Engine::Component* component, bool setActive);
  // First descendant named exactly name, depth first, children in order.
  static Engine::Transform* FindRec(Engine::Transform* transform, std::string_view name);
  // Re-parents, then resets the local pose: position zero, rotation identity, scale one.
  static void SetParentReset(Engine::Transform* transform, Engine::Transform* parent = nullptr);

  // 10. Collections.
  template <class T>
  static std::vector<T> Add(const std::vector<T>& array, const std::vector<T>& elements) {
    std::vector<T> result;
    result.reserve(array.size() + elements.size());
    result.insert(result.end(), array.begin(), array.end());
    result.insert(result.end(), elements.begin(), elements.end());
    return result;
  }
  template <class T>
  static std::vector<T> Copy(const std::vector<T>& list) {
    return list;
  }
  // The value under key, stored as an empty value first when absent.
  template <class Map>
  static typename Map::mapped_type& GetOrCreate(Map& map, const typename Map::key_type& key) {
    return map.try_emplace(key).first->second;
  }

  // 11. Timed routines; start them on the runner (runner->StartRoutine(...)). Movement and scaling
  // follow curve(t) with t advancing by the scaled frame delta times speed, one step a frame; they
  // end early when the object is destroyed.
  static Engine::Routine MoveTo(Engine::Behaviour* runner, Engine::SceneObject* object, Engine::Vector3 from,
                                Engine::Vector3 to, Engine::KeyframedCurve curve, float speed = 1.0f);
  static Engine::Routine ScaleTo(Engine::Behaviour* runner, Engine::SceneObject* object, Engine::Vector3 from,
                                 Engine::Vector3 to, Engine::KeyframedCurve curve, float speed = 1.0f);
  // Run the forms above on the runner's own object and wait for them.
  static Engine::Routine MoveTo(Engine::Behaviour* runner, Engine::Vector3 from, Engine::Vector3 to,
                                Engine::KeyframedCurve curve, float speed = 1.0f);
  static Engine::Routine ScaleTo(Engine::Behaviour* runner, Engine::Vector3 from, Engine::Vector3 to,
                                 Engine::KeyframedCurve curve, float speed = 1.0f);
  // Calls action once after t seconds of scaled game time.
  static Engine::Routine ExecuteAfter(Engine::Behaviour* runner, float t, std::function<void()> action);
  // Starts ExecuteAfter on the runner and returns at once; null handle without a runner.
  static Engine::RoutineHandle WaitAndExecute(Engine::Behaviour* runner, float t,
                                              std::function<void()> action);

  // 12. Text tables. Line 1 names the columns; each further line is a row, its cells split at every
  // character of delimiter. A cell that starts with '"' is quoted: it runs to the next lone '"', may
  // hold delimiters and line breaks, and "" stands for one '"' (unless delimiter itself holds '"').
  // Only the first maxColumns cells of a row count when maxColumns > 0. Line separators are tried
  // in the given order at each position; none given: "\n", then "\r".
  // Damaged rows (more cells than columns, an unclosed quote, text after a closing quote) are
  // logged naming their line and skipped; rows with fewer cells are kept with the rest empty.
  // False, with table empty, when the header repeats a column name.
  static bool CsvToDataTable(std::string_view source, std::string_view delimiter, DataTable& table,
                             int maxColumns = 0, std::span<const std::string_view> lineSeparators = {});
  // The reverse: cells joined with delimiter's first character, rows with "\n", and a cell quoted
  // when it holds a delimiter, a quote or a line break, so CsvToDataTable reads it back unchanged.
  static std::string ToCsv(const DataTable& table, std::string_view delimiter);
};

template <class T>
std::vector<T> Utils::GetRandom(const std::vector<T>& list, int amount) {
  std::vector<T> result;
  if (amount <= 0 || list.empty()) return result;
  if (static_cast<std::size_t>(amount) >= list.size()) return list;
  // Picking until amount distinct values turn up never ends when the list holds fewer.
  std::size_t distinct = 0;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (std::find(list.begin(), it, *it) == it) ++distinct;
  const std::size_t wanted = std::min(static_cast<std::size_t>(amount), distinct);
  result.reserve(wanted);
  const int size = static_cast<int>(list.size());
  while (result.size() < wanted) {
    const T& pick = list[static_cast<std::size_t>(Engine::Random::Global().Range(0, size))];
    if (std::find(result.begin(), result.end(), pick) == result.end()) result.push_back(pick);
  }
  return result;
}

template <class T>
std::vector<T>& Utils::Shuffle(std::vector<T>& list) {
  std::vector<T> pool = list;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int k = Engine::Random::Global().Range(0, static_cast<int>(pool.size()));
    T value = pool[static_cast<std::size_t>(k)];
    pool.erase(std::find(pool.begin(), pool.end(), value));
    list[i] = std::move(value);
  }
  return list;
}

}  // namespace Tellwick::Kit::Core
