#include "track/terrain_map_generator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Mossbank::Galeway {

namespace {

constexpr int kNoiseSeed = 1337;

// 2^(step + 5). Steps far outside the editor's range ask for the terrain's smallest or largest size
// instead of shifting out of the integer's range.
int RequestedResolution(int step) { return 2 << (std::clamp(step, -4, 8) + 4); }

// The spread between the lowest and the highest key value; 0 without keys.
float KeySpread(const Engine::KeyframedCurve& curve) {
  const auto& keys = curve.Keys();
  if (keys.empty()) return 0.0f;
  float lowest = keys.front().value;
  float highest = lowest;
  for (const Engine::CurveKey& key : keys) {
    lowest = std::min(lowest, key.value);
    highest = std::max(highest, key.value);
  }
  return std::fabs(lowest - highest);
}

}  // namespace

std::string TerrainMapGenerator::SizeProblem() const {
  for (const auto& [name, value] : {std::pair{"width", width}, std::pair{"height", height}})
    if (value < 1 || value > kMaxSide)
      return std::string(name) + " is " + std::to_string(value) + ", expected 1 to " +
             std::to_string(kMaxSide);
  return {};
}

int TerrainMapGenerator::res() const { return terrain->HeightmapResolution(); }

void TerrainMapGenerator::Generate() {
  Engine::Terrain* target = terrain.Get();
  if (!target) {
    Engine::Log::Error(this, "Terrain map generator on '{0}' has no terrain to fill",
                       GetSceneObject()->GetName());
    return;
  }
  if (const std::string problem = SizeProblem(); !problem.empty()) {
    Engine::Log::Error(this, "Terrain map generator on '{0}': {1}; the terrain is left as it is",
                       GetSceneObject()->GetName(), problem);
    return;
  }
  // Checked before anything is written: the base pass divides by the depth, and a new resolution
  // would already have reset the terrain's heights.
  const float depth = KeySpread(lengthHeightCurve);
  if (depth == 0.0f) {
    Engine::Log::Error(this, "Terrain depth is zero");
    return;
  }

  target->SetHeightmapResolution(RequestedResolution(resolution));
  Engine::Log::Info(this, "Terrain depth {0}", depth);
  Engine::Log::Info(this, "Terrain resolution: {0}", res());
  const float widthF = static_cast<float>(width);
  target->SetSize({widthF, depth, static_cast<float>(height)});
  target->GetTransform()->SetPosition(GetTransform()->GetPosition() +
                                      Engine::Vector3(-widthF * 0.5f, -depth, 0.0f));

  const int n = res();
  heights.rows = n;
  heights.columns = n;
  heights.values.assign(static_cast<std::size_t>(n) * n, 0.0f);
  PassBaseHeight();
  PassFn();
}

void TerrainMapGenerator::PassBaseHeight() {
  const int n = res();
  const float resF = static_cast<float>(n);
  const float depth = terrain->Size().y;
  // The cross profile is the same on every row: evaluate it once per column.
  std::vector<float> across(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j)
    across[static_cast<std::size_t>(j)] = widthHeightCurve.Evaluate(static_cast<float>(j) / resF);
  for (int i = 0; i < n; ++i) {
    const float t = i == n - 1 ? 1.0f : static_cast<float>(i) / resF;
    const float along = lengthHeightCurve.Evaluate(t);
    const float blend = lengthWidthBlendCurve.Evaluate(t);
    for (int j = 0; j < n; ++j) {
      heights(i, j) = (along / depth) * ((across[static_cast<std::size_t>(j)] - 1.0f) * blend + 1.0f);
    }
  }
  terrain->SetHeights(heights.values);
}

void TerrainMapGenerator::PassFn() {
  const int n = res();
  const float resF = static_cast<float>(n);
  Engine::Noise noise(kNoiseSeed);
  for (const NoiseSettings& s : perlinTerrainSettings) {
    noise.SetNoiseType(s.noiseType);
    noise.SetSeed(s.seed);
    noise.SetFrequency(s.frequency);
    // Every sample is independent of the others, so rows go outermost to walk the array in order.
    for (int k = 0; k < n; ++k) {
      const float y = s.scale.z * static_cast<float>(k) / resF + s.perlinOffset.z;
      for (int j = 0; j < n; ++j) {
        const float value = noise.GetNoise(s.perlinOffset.x + s.scale.x * static_cast<float>(j) / resF, y);
        heights(k, j) += s.scale.y * value - s.scale.y * 0.5f;
      }
    }
  }
  terrain->SetHeights(heights.values);
}

}  // namespace Mossbank::Galeway
