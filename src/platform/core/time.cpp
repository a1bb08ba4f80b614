/*
 * Reads the current runtime's clock for behaviours, switching to fixed-step values while a physics
 * step runs, so the same code works in both.
 */
#include "platform/core/time.h"

#include "platform/core/runtime.h"

namespace Engine::Time {
namespace {
const TimeState& State() { return Runtime::Current().Time(); }
}  // namespace

float DeltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
float UnscaledDeltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().unscaledDeltaTime; }
float FixedDeltaTime() { return State().fixedDeltaTime; }
float TimeScale() { return State().timeScale; }
// Negative scales are stored as 0, so -1 pauses scaled time.
void SetTimeScale(float scale) { Runtime::Current().Time().timeScale = scale < 0.0f ? 0.0f : scale; }
// A float gets coarse as time grows: past 131072 seconds it moves in steps of 1/64 second.
float GameTime() { return static_cast<float>(State().inFixedStep ? State().fixedTime : State().time); }
double GameTimeAsDouble() { return State().inFixedStep ? State().fixedTime : State().time; }
float UnscaledTime() { return static_cast<float>(State().unscaledTime); }
float RealtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
std::int64_t FrameCount() { return State().frameCount; }

}  // namespace Engine::Time
