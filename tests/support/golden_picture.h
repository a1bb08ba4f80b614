#pragma once
// Compares what an offscreen renderer drew with a committed picture, within a tolerance; with
// GALEWAY_UPDATE_GOLDEN_PICTURES=1 in the environment it rewrites the picture instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/offscreen_renderer.h"
#include "platform/render/png_file.h"

namespace GalewayTesting {

struct PictureTolerance {
  int pixel = 24;                // a pixel differs when a channel is off by more than this
  double differingShare = 0.01;  // at most this share of the pixels may differ
  double mean = 2.0;             // and the mean channel difference stays below this
};

// Reads back what renderer last drew and checks it against the PNG at path, of width x height.
inline void ExpectMatchesGoldenPicture(const Engine::OffscreenRenderer& renderer, const std::string& name,
                                       const std::string& path, int width, int height,
                                       const PictureTolerance& tolerance) {
  std::vector<std::uint8_t> picture;
  renderer.ReadPixels(picture);
  std::string error;
  if (const char* update = std::getenv("GALEWAY_UPDATE_GOLDEN_PICTURES"); update && *update == '1') {
    ASSERT_TRUE(renderer.WritePng(path, error)) << error;
    std::printf("wrote %s\n", path.c_str());
    return;
  }
  int goldenWidth = 0, goldenHeight = 0;
  std::vector<std::uint8_t> golden;
  ASSERT_TRUE(Engine::ReadPng(path, goldenWidth, goldenHeight, golden, error)) << error;
  ASSERT_EQ(width, goldenWidth);
  ASSERT_EQ(height, goldenHeight);
  int differing = 0;
  double total = 0.0;
  for (std::size_t i = 0; i < picture.size(); i += 4) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int d = std::abs(static_cast<int>(picture[i + c]) - static_cast<int>(golden[i + c]));
      worst = std::max(worst, d);
      total += d;
    }
    differing += worst > tolerance.pixel;
  }
  const double pixels = static_cast<double>(width) * height;
  EXPECT_LE(differing, tolerance.differingShare * pixels) << name << ": pixels differ from " << path;
  EXPECT_LE(total / (pixels * 3.0), tolerance.mean) << name << ": mean difference from " << path;
}

}  // namespace GalewayTesting
