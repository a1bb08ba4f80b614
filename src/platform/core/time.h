#pragma once
// Frame and physics time of the running game, read by behaviours.

#include <cstdint>

namespace Engine {

struct TimeState {
  float deltaTime = 0.0f;          // scaled frame time, seconds
  float unscaledDeltaTime = 0.0f;  // seconds
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;         // physics step, seconds
  float maximumDeltaTime = 0.3333333f;  // frame time above this is cut (bounds physics steps per frame)
  double time = 0.0;                    // scaled game time since start, seconds
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  double realtimeSinceStartup = 0.0;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
};

namespace Time {
// Scaled frame time, or the fixed step while a physics step runs.
float DeltaTime();
float UnscaledDeltaTime();
float FixedDeltaTime();
float TimeScale();
void SetTimeScale(float scale);
float GameTime();  // scaled seconds since start
double GameTimeAsDouble();
float UnscaledTime();
float RealtimeSinceStartup();
std::int64_t FrameCount();
}  // namespace Time

}  // namespace Engine
