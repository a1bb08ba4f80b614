/*
 * Checks the noise generator through its public interface: reproducibility per seed, output range,
 * continuity, fractal summing, cellular distances and recorded results. A typical test builds a
 * generator with Make, samples it in 2D and 3D at fixed coordinates, and reduces the samples to
 * something it can assert: bit patterns, a Spread, a largest step or a hash. The type tables drive
 * the same checks over many kinds, so a test body seldom names a single one. No test keeps state
 * for another, and the inputs are computed rather than random, so they are the same in every run.
 */
#include "platform/noise/noise.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace Engine {
namespace {

// New kinds must be added here by hand, since nothing derives the list from the enumeration; a
// kind left out would skip the seed, range, frequency and degenerate-input checks. One that varies
// smoothly belongs in kCoherentTypes too, and the upper bound of 10 in the name test has to move
// with it.
constexpr NoiseType kAllTypes[] = {
    NoiseType::Value,   NoiseType::ValueFractal,   NoiseType::Perlin,   NoiseType::PerlinFractal,
    NoiseType::Simplex, NoiseType::SimplexFractal, NoiseType::Cellular, NoiseType::WhiteNoise,
    NoiseType::Cubic,   NoiseType::CubicFractal,
};

// Kinds whose value changes smoothly with the coordinates.
constexpr NoiseType kCoherentTypes[] = {
    NoiseType::Value,   NoiseType::ValueFractal,   NoiseType::Perlin, NoiseType::PerlinFractal,
    NoiseType::Simplex, NoiseType::SimplexFractal, NoiseType::Cubic,  NoiseType::CubicFractal,
};

std::string Name(NoiseType type) { return std::string(ToString(type)); }

// The frequency defaults to 1 instead of the class default of 0.01, so coordinates passed to
// GetNoise are already lattice units: x = 2.5 lies halfway through cell 2. The ranges and step
// sizes in the tests count on that. The default seed equals the one a plain Noise starts with.
Noise Make(NoiseType type, int seed = 1337, float frequency = 1.0f) {
  Noise noise(seed);
  noise.SetNoiseType(type);
  noise.SetFrequency(frequency);
  return noise;
}

// A scattered set of points, including negative coordinates and lattice-aligned ones.
struct Point {
  float x, y, z;
};
// Returns count + 2 points: a slanting line with a different step on each axis, then two points
// with whole-number coordinates. Point 0 is (-40, -25, 13), and x turns positive at i = 55, where
// 55 * 0.731 - 40 = 0.205. Even the smallest set used, 64, covers both signs on each axis.
std::vector<Point> Points(int count) {
  std::vector<Point> points;
  for (int i = 0; i < count; ++i) {
    const float f = static_cast<float>(i);
    points.push_back({f * 0.731f - 40.0f, f * 0.419f - 25.0f, f * -0.277f + 13.0f});
  }
  points.push_back({0.0f, 0.0f, 0.0f});
  points.push_back({-1.0f, 2.0f, -3.0f});
  return points;
}

// Comparing patterns is stricter than ==: +0 and -0 differ, and a rounding difference in the last
// bit counts as a mismatch.
std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

TEST(NoiseType, NamesAndValuesRoundTrip) {
  // Enumerator values must run from 0 to 9 without a gap. Each goes from number to enumerator to
  // name and back, so a swapped or duplicated name fails at its own value.
  for (int value = 0; value < 10; ++value) {
    NoiseType type{};
    ASSERT_TRUE(TryNoiseTypeFromValue(value, type)) << value;
    EXPECT_EQ(value, static_cast<int>(type));
    NoiseType parsed{};
    ASSERT_TRUE(TryParseNoiseType(ToString(type), parsed)) << value;
    EXPECT_EQ(type, parsed);
  }
  EXPECT_EQ("WhiteNoise", ToString(NoiseType::WhiteNoise));
  EXPECT_EQ("PerlinFractal", ToString(NoiseType::PerlinFractal));

  // Starts from a recognisable value so that the check after the failed calls can tell that they
  // left the output untouched. -1 and 10 sit just outside the valid numbers, and the lower-case
  // name shows that parsing is case-sensitive.
  NoiseType type = NoiseType::Cubic;
  EXPECT_FALSE(TryNoiseTypeFromValue(-1, type));
  EXPECT_FALSE(TryNoiseTypeFromValue(10, type));
  EXPECT_FALSE(TryParseNoiseType("perlin", type));
  EXPECT_FALSE(TryParseNoiseType("", type));
  EXPECT_EQ(NoiseType::Cubic, type);
  EXPECT_EQ("", ToString(static_cast<NoiseType>(42)));
}

TEST(Noise, DefaultsAreTheOnesTerrainLayersBuildOn) {
  const Noise noise;
  EXPECT_EQ(1337, noise.Seed());
  EXPECT_EQ(0.01f, noise.Frequency());
  EXPECT_EQ(NoiseInterpolation::Quintic, noise.Interpolation());
  EXPECT_EQ(3, noise.FractalOctaves());
  EXPECT_EQ(2.0f, noise.FractalLacunarity());
  EXPECT_EQ(0.5f, noise.FractalGain());
  EXPECT_EQ(FractalType::Fbm, noise.GetFractalType());
  EXPECT_EQ(CellularReturnType::CellValue, noise.GetCellularReturnType());
}

TEST(Noise, SameSeedGivesBitIdenticalValues) {
  const auto points = Points(500);
  for (NoiseType type : kAllTypes) {
    SCOPED_TRACE(testing::Message() << "noise type " << static_cast<int>(type));
    const Noise a = Make(type, 99, 0.37f);
    const Noise b = Make(type, 99, 0.37f);
    for (const Point& p : points) {
      ASSERT_EQ(Bits(a.GetNoise(p.x, p.y)), Bits(b.GetNoise(p.x, p.y))) << Name(type);
      ASSERT_EQ(Bits(a.GetNoise(p.x, p.y, p.z)), Bits(b.GetNoise(p.x, p.y, p.z))) << Name(type);
      // Samples the same object twice, which fails if a call changes state that a later call
      // depends on.
      ASSERT_EQ(Bits(a.GetNoise(p.x, p.y)), Bits(a.GetNoise(p.x, p.y))) << Name(type);
    }
  }
}

TEST(Noise, DifferentSeedsGiveDifferentFields) {
  const auto points = Points(500);
  // Neighbouring seeds are the hard case, as weak mixing could give nearly the same field. The
  // last pair is adjacent too, once a seed wraps around from INT_MAX to INT_MIN.
  const int seedPairs[][2] = {{0, 1}, {1337, 1338}, {-1, 0}, {INT_MAX, INT_MIN}};
  for (NoiseType type : kAllTypes) {
    SCOPED_TRACE(testing::Message() << "noise type " << static_cast<int>(type));
    for (const auto& pair : seedPairs) {
      const Noise a = Make(type, pair[0], 0.37f);
      const Noise b = Make(type, pair[1], 0.37f);
      int same2 = 0, same3 = 0;
      for (const Point& p : points) {
        // Each match adds 1, so out of 502 points at most 9 may agree.
        same2 += a.GetNoise(p.x, p.y) == b.GetNoise(p.x, p.y);
        same3 += a.GetNoise(p.x, p.y, p.z) == b.GetNoise(p.x, p.y, p.z);
      }
      // Only points where both fields happen to be exactly 0 (lattice points of gradient noise) match.
      EXPECT_LT(same2, 10) << Name(type) << " seeds " << pair[0] << ", " << pair[1];
      EXPECT_LT(same3, 10) << Name(type) << " seeds " << pair[0] << ", " << pair[1];
    }
  }
}

struct Spread {
  float min = std::numeric_limits<float>::infinity();
  float max = -std::numeric_limits<float>::infinity();
  double sum = 0, sumSquares = 0;
  int count = 0;
  bool allFinite = true;
  void Add(float v) {
    // fmin and fmax ignore a NaN operand, so a NaN sample would leave no trace in min and max.
    // This flag catches it, and once false it stays false.
    allFinite = allFinite && std::isfinite(v);
    min = std::fmin(min, v);
    max = std::fmax(max, v);
    sum += v;
    sumSquares += static_cast<double>(v) * v;
    ++count;
  }
  // Population standard deviation, from the mean of the squares minus the square of the mean:
  // samples -1 and 1 give sqrt(2 / 2 - 0) = 1. At least one sample must have been added, or the
  // division is 0 / 0.
  double Deviation() const {
    const double mean = sum / count;
    return std::sqrt(sumSquares / count - mean * mean);
  }
};

// Every configuration stays within -1..1 and still uses a good part of that range.
void ExpectInRangeAndSpread(const Noise& noise, const std::string& label) {
  // Both grids hold 10,000 samples: 100 * 100 in 2D, and 25 * 25 * 16 in 3D, where the inner loop
  // runs only in one corner of the 2D index range. At frequency 1 the steps are fractions of a
  // lattice cell, so samples fall at many different places inside the cells.
  Spread s2, s3;
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) {
      s2.Add(noise.GetNoise(i * 0.137f - 10.0f, j * 0.173f - 12.0f));
      if (i < 25 && j < 25) {
        for (int k = 0; k < 16; ++k) s3.Add(noise.GetNoise(i * 0.137f - 2.0f, j * 0.173f, k * 0.191f - 1.0f));
      }
    }
  }
  for (const Spread* s : {&s2, &s3}) {
    const char* dims = s == &s2 ? " 2D" : " 3D";
    EXPECT_TRUE(s->allFinite) << label << dims;
    EXPECT_GE(s->min, -1.0f - 1e-6f) << label << dims;
    EXPECT_LE(s->max, 1.0f + 1e-6f) << label << dims;
    EXPECT_GT(s->max - s->min, 0.6f) << label << dims;
    // Complements the width check: a field that is flat but for a few extreme samples would have a
    // wide range and still fail here.
    EXPECT_GT(s->Deviation(), 0.05) << label << dims;
  }
}

TEST(Noise, EveryKindStaysWithinMinusOneToOne) {
  for (NoiseType type : kAllTypes) {
    SCOPED_TRACE(testing::Message() << "noise type " << static_cast<int>(type));
    ExpectInRangeAndSpread(Make(type), Name(type));
  }
}

TEST(Noise, EveryVariantStaysWithinMinusOneToOne) {
  // Quintic is the default and already covered by the test of every kind, so only the other two
  // modes run here.
  for (auto interpolation : {NoiseInterpolation::Linear, NoiseInterpolation::Hermite}) {
    for (NoiseType type : {NoiseType::Value, NoiseType::Perlin, NoiseType::PerlinFractal}) {
      Noise noise = Make(type);
      noise.SetInterpolation(interpolation);
      ExpectInRangeAndSpread(
          noise, Name(type) + " interpolation " + std::to_string(static_cast<int>(interpolation)));
    }
  }
  // Fbm is likewise the default. One octave checks the reshaped base noise by itself; five check
  // the weighted sum as well.
  for (auto fractal : {FractalType::Billow, FractalType::RigidMulti}) {
    for (NoiseType type : {NoiseType::ValueFractal, NoiseType::PerlinFractal, NoiseType::SimplexFractal,
                           NoiseType::CubicFractal}) {
      for (int octaves : {1, 5}) {
        Noise noise = Make(type);
        noise.SetFractalType(fractal);
        noise.SetFractalOctaves(octaves);
        ExpectInRangeAndSpread(noise, Name(type) + " fractal " + std::to_string(static_cast<int>(fractal)) +
                                          " octaves " + std::to_string(octaves));
      }
    }
  }
  // A gain above 1 weights the fine octaves most; the normalization must still hold.
  Noise loud = Make(NoiseType::SimplexFractal);
  loud.SetFractalGain(1.8f);
  loud.SetFractalOctaves(6);
  ExpectInRangeAndSpread(loud, "SimplexFractal gain 1.8");

  for (int distance = 0; distance < 4; ++distance) {
    for (int returnType = 0; returnType < 7; ++returnType) {
      for (float jitter : {1.0f, 0.4f}) {
        Noise noise = Make(NoiseType::Cellular);
        // The casts rely on the enumerators being numbered 0 to 3 and 0 to 6; with two jitters
        // that makes 4 * 7 * 2 = 56 configurations. 2D and 3D samples share one Spread, which has
        // to be wider than 0.2 instead of the 0.6 that ExpectInRangeAndSpread demands.
        noise.SetCellularDistanceFunction(static_cast<CellularDistanceFunction>(distance));
        noise.SetCellularReturnType(static_cast<CellularReturnType>(returnType));
        noise.SetCellularJitter(jitter);
        const std::string label = "Cellular distance " + std::to_string(distance) + " return " +
                                  std::to_string(returnType) + " jitter " + std::to_string(jitter);
        Spread s;
        for (int i = 0; i < 60; ++i)
          for (int j = 0; j < 60; ++j) {
            s.Add(noise.GetNoise(i * 0.137f - 10.0f, j * 0.173f - 12.0f));
            s.Add(noise.GetNoise(i * 0.137f, j * 0.173f, (i + j) * 0.05f));
          }
        // Distances are scaled by their worst case, so they use less of the range than cell values;
        // products of squared distances least of all.
        EXPECT_TRUE(s.allFinite) << label;
        EXPECT_GE(s.min, -1.0f - 1e-6f) << label;
        EXPECT_LE(s.max, 1.0f + 1e-6f) << label;
        EXPECT_GT(s.max - s.min, 0.2f) << label;
      }
    }
  }
}

TEST(Noise, DegenerateInputsGiveFiniteValuesInRange) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Covers non-finite values, magnitudes far beyond the int range, and finite ones where float has
  // no fractions left. The last literal, 2^24 + 1, itself rounds to 16777216, and there x + 1
  // equals x.
  const float coords[] = {nan, inf, -inf, 3e38f, -3e38f, 1e9f, -2.5e8f, 16777217.0f};
  for (NoiseType type : kAllTypes) {
    SCOPED_TRACE(testing::Message() << "noise type " << static_cast<int>(type));
    for (float frequency : {1.0f, nan, inf, 0.0f}) {
      Noise noise = Make(type, 5, frequency);
      // With frequency 1 the strain comes from the lacunarity instead: by the third default octave
      // the scale would be 1e20 * 1e20 = 1e40, beyond the float maximum of about 3.4e38. Otherwise
      // the lacunarity takes the same odd value as the frequency. An infinite coordinate times a
      // frequency of 0 gives NaN, so even 0 is not harmless.
      noise.SetFractalLacunarity(frequency == 1.0f ? 1e20f : frequency);
      for (float c : coords) {
        for (float v : {noise.GetNoise(c, 1.5f), noise.GetNoise(0.5f, c), noise.GetNoise(c, c, c)}) {
          EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << Name(type) << " at " << c << " = " << v;
        }
      }
    }
  }
  Noise noise = Make(NoiseType::PerlinFractal);
  noise.SetFractalGain(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isfinite(noise.GetNoise(0.3f, 0.7f)));
  // Multiplying by 1e30 twice gives 1e60, which no float can hold, so the amplitudes would
  // overflow within a few octaves. The result must still lie in range.
  noise.SetFractalGain(1e30f);
  noise.SetFractalOctaves(Noise::kMaxOctaves);
  EXPECT_LE(std::fabs(noise.GetNoise(0.3f, 0.7f)), 1.0f);
  // A number that is no enumerator yields exactly 0 rather than an error.
  EXPECT_EQ(0.0f, Make(static_cast<NoiseType>(17)).GetNoise(0.3f, 0.7f));
}

TEST(Noise, FrequencyScalesTheCoordinates) {
  const auto points = Points(300);
  for (NoiseType type : kAllTypes) {
    SCOPED_TRACE(testing::Message() << "noise type " << static_cast<int>(type));
    // The comparison can be bitwise because the factors differ by powers of two: 0.1f is exactly
    // twice 0.05f, and halving these coordinates is exact. For x = -40 both generators look up the
    // same place, -40 * 0.05 = -20 * 0.1 = -2.
    const Noise base = Make(type, 3, 0.05f);
    const Noise doubled = Make(type, 3, 0.1f);
    for (const Point& p : points) {
      ASSERT_EQ(Bits(base.GetNoise(p.x, p.y)), Bits(doubled.GetNoise(p.x * 0.5f, p.y * 0.5f))) << Name(type);
      ASSERT_EQ(Bits(base.GetNoise(p.x, p.y, p.z)),
                Bits(doubled.GetNoise(p.x * 0.5f, p.y * 0.5f, p.z * 0.5f)))
          << Name(type);
    }
  }
  // The default frequency: one lattice cell per 100 units.
  const Noise byDefault = [] {
    Noise n;
    n.SetNoiseType(NoiseType::Perlin);
    return n;
  }();
  // In float, 250 * 0.01f and -75 * 0.01f round to exactly 2.5 and -0.75, which makes a bitwise
  // match possible; other coordinates could differ in the last bit. Both generators use seed 1337.
  EXPECT_EQ(Bits(byDefault.GetNoise(250.0f, -75.0f)), Bits(Make(NoiseType::Perlin).GetNoise(2.5f, -0.75f)));
}

TEST(Noise, HigherFrequencyVariesFaster) {
  for (NoiseType type : kCoherentTypes) {
    SCOPED_TRACE(testing::Message() << "noise type " << static_cast<int>(type));
    double slow = 0, fast = 0;
    // One step of 0.01 in x is 0.005 cells at frequency 0.5 and 0.04 cells at 4, a ratio of 8. The
    // check asks only for more than 3, since the summed change depends on which cells the path
    // crosses.
    const Noise low = Make(type, 8, 0.5f), high = Make(type, 8, 4.0f);
    for (int i = 0; i < 2000; ++i) {
      const float x = i * 0.01f, y = i * 0.007f;
      slow += std::fabs(low.GetNoise(x + 0.01f, y) - low.GetNoise(x, y));
      fast += std::fabs(high.GetNoise(x + 0.01f, y) - high.GetNoise(x, y));
    }
    EXPECT_GT(fast, slow * 3.0) << Name(type);
  }
}

TEST(Noise, OneFbmOctaveIsTheBaseKindAndMoreOctavesAddDetail) {
  const std::pair<NoiseType, NoiseType> pairs[] = {{NoiseType::ValueFractal, NoiseType::Value},
                                                   {NoiseType::PerlinFractal, NoiseType::Perlin},
                                                   {NoiseType::SimplexFractal, NoiseType::Simplex},
                                                   {NoiseType::CubicFractal, NoiseType::Cubic}};
  const auto points = Points(300);
  for (const auto& [fractalType, baseType] : pairs) {
    // The fractal generators share seed 21 and frequency 1. Each of the others differs from three,
    // which keeps the default 3 octaves and lacunarity 2, in a single setting, so a difference in
    // value can be traced to that setting.
    Noise one = Make(fractalType, 21);
    one.SetFractalOctaves(1);
    Noise three = Make(fractalType, 21);
    Noise five = Make(fractalType, 21);
    five.SetFractalOctaves(5);
    Noise wide = Make(fractalType, 21);
    wide.SetFractalLacunarity(3.0f);
    const Noise base = Make(baseType, 21);
    int differ3 = 0, differ5 = 0, differLacunarity = 0;
    for (const Point& p : points) {
      // Equal values (the sum may turn -0 into +0).
      ASSERT_EQ(base.GetNoise(p.x, p.y), one.GetNoise(p.x, p.y)) << Name(fractalType);
      ASSERT_EQ(base.GetNoise(p.x, p.y, p.z), one.GetNoise(p.x, p.y, p.z)) << Name(fractalType);
      differ3 += three.GetNoise(p.x, p.y) != one.GetNoise(p.x, p.y);
      differ5 += five.GetNoise(p.x, p.y, p.z) != three.GetNoise(p.x, p.y, p.z);
      differLacunarity += wide.GetNoise(p.x, p.y) != three.GetNoise(p.x, p.y);
    }
    // Of 302 points at most 11 may coincide. The two whole-number points are expected to for
    // Perlin, as gradient noise is 0 there in each octave.
    EXPECT_GT(differ3, 290) << Name(fractalType);
    EXPECT_GT(differ5, 290) << Name(fractalType);
    EXPECT_GT(differLacunarity, 290) << Name(fractalType);
  }
  // Octaves are clamped to 1..kMaxOctaves.
  Noise noise;
  noise.SetFractalOctaves(0);
  EXPECT_EQ(1, noise.FractalOctaves());
  noise.SetFractalOctaves(1000);
  EXPECT_EQ(Noise::kMaxOctaves, noise.FractalOctaves());
}

TEST(Noise, FractalSumIsNormalizedByTheSumOfAmplitudes) {
  // With gain 1 every octave weighs the same, so the result is the mean of the octaves, each of
  // which is the base kind with the next seed at twice the frequency.
  Noise fractal = Make(NoiseType::PerlinFractal, 40, 0.3f);
  fractal.SetFractalGain(1.0f);
  fractal.SetFractalOctaves(2);
  const Noise first = Make(NoiseType::Perlin, 40, 0.3f);
  const Noise second = Make(NoiseType::Perlin, 41, 0.6f);
  for (const Point& p : Points(100)) {
    // Both amplitudes are 1, so their sum is 2 and the factor 0.5. The 0.6 of the second generator
    // follows from the default lacunarity of 2. A tolerance is needed because the fractal may
    // round in a different order.
    const float expected = (first.GetNoise(p.x, p.y) + second.GetNoise(p.x, p.y)) * 0.5f;
    EXPECT_NEAR(expected, fractal.GetNoise(p.x, p.y), 1e-6f);
  }
}

// Walks a long path through many lattice cells in small steps; a seam at a cell or simplex border
// shows up as a jump far larger than the smooth change allowed per step.
float LargestStep(const Noise& noise, bool threeD) {
  float largest = 0.0f;
  for (int line = 0; line < 8; ++line) {
    const float ox = -30.0f + line * 7.31f, oy = -20.0f + line * 3.17f, oz = line * 1.73f;
    float previous = threeD ? noise.GetNoise(ox, oy, oz) : noise.GetNoise(ox, oy);
    for (int i = 1; i < 12000; ++i) {
      // Computed from i instead of summed up, so rounding errors do not pile up over 12,000 steps.
      // The direction is about 1 unit long in 2D and 3D alike, so neighbouring samples lie about
      // 0.001 apart and each line covers about 12 units.
      const float t = i * 1e-3f;
      const float v = threeD ? noise.GetNoise(ox + t * 0.83f, oy + t * 0.557f, oz + t * 0.31f)
                             : noise.GetNoise(ox + t * 0.83f, oy + t * 0.557f);
      largest = std::fmax(largest, std::fabs(v - previous));
      previous = v;
    }
  }
  return largest;
}

TEST(Noise, CoherentKindsChangeLittleOverASmallStep) {
  for (NoiseType type : kCoherentTypes) {
    SCOPED_TRACE(testing::Message() << "noise type " << static_cast<int>(type));
    // A change of 0.02 over a step of about 0.001 allows a slope of about 20 per unit, while a
    // seam would jump by an amount that does not shrink with the step.
    EXPECT_LT(LargestStep(Make(type), false), 0.02f) << Name(type) << " 2D";
    EXPECT_LT(LargestStep(Make(type), true), 0.02f) << Name(type) << " 3D";
  }
  for (NoiseType type : {NoiseType::Value, NoiseType::Perlin}) {
    Noise linear = Make(type);
    linear.SetInterpolation(NoiseInterpolation::Linear);
    EXPECT_LT(LargestStep(linear, false), 0.02f) << Name(type) << " linear";
  }
  // White noise is the opposite: neighbouring samples are unrelated.
  EXPECT_GT(LargestStep(Make(NoiseType::WhiteNoise), false), 1.0f);
}

// F1 and F2 move at most as fast as the sample point, so with Euclidean distance the mapped result
// changes by at most 2 / (worst-case distance) per unit step. A missed nearby cell breaks this.
TEST(Noise, CellularDistancesAreExactAndContinuous) {
  struct Case {
    CellularReturnType returnType;
    float worst2, worst3;  // largest possible distance at jitter 1
  };
  const Case cases[] = {
      {CellularReturnType::Distance, std::sqrt(2.0f), std::sqrt(3.0f)},
      {CellularReturnType::Distance2, std::sqrt(2.0f) * 1.5f, std::sqrt(3.0f) * 1.5f},
  };
  const float step = 0.04f;
  for (const Case& c : cases) {
    // c is a reference into cases, so subtracting the start address gives the index of the case.
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    const Noise noise = [&] {
      Noise n = Make(NoiseType::Cellular, 7);
      n.SetCellularReturnType(c.returnType);
      return n;
    }();
    int violations2 = 0, violations3 = 0;
    std::vector<float> row(500), previousRow(500);
    for (int j = 0; j < 500; ++j) {
      for (int i = 0; i < 500; ++i) {
        const float x = i * step, y = j * step;
        row[i] = noise.GetNoise(x, y);
        // The output span of 2 is spread over the worst-case distance: for the first case 2 /
        // 1.4142 * 0.04 * 1.01 is about 0.0571. The extra 1 % absorbs rounding. The distance
        // function stays at its default, so the limit holds only as long as that default is
        // Euclidean.
        const float limit2 = 2.0f / c.worst2 * step * 1.01f;
        if (i > 0 && std::fabs(row[i] - row[i - 1]) > limit2) ++violations2;
        // previousRow holds only zeros in the first round, so comparing along y starts at j = 1.
        // The swap at the end of each round turns the finished row into the previous one.
        if (j > 0 && std::fabs(row[i] - previousRow[i]) > limit2) ++violations2;
        if (i % 4 == 0) {
          const float z = j * 0.37f;
          const float a = noise.GetNoise(x, y, z), b = noise.GetNoise(x + step, y, z);
          if (std::fabs(a - b) > 2.0f / c.worst3 * step * 1.01f) ++violations3;
        }
      }
      std::swap(row, previousRow);
    }
    EXPECT_EQ(0, violations2) << static_cast<int>(c.returnType);
    EXPECT_EQ(0, violations3) << static_cast<int>(c.returnType);
  }
}

TEST(Noise, CellularOnARegularGridHasKnownValues) {
  // Jitter 0 puts every feature point at its cell centre.
  auto make = [](CellularReturnType type) {
    Noise n = Make(NoiseType::Cellular, 11);
    n.SetCellularJitter(0.0f);
    n.SetCellularReturnType(type);
    return n;
  };
  // Distances map as d / worst * 2 - 1, and with centred points the worst case is sqrt(0.5), half
  // a cell diagonal. An edge midpoint therefore gives about 0.414.
  const Noise distance = make(CellularReturnType::Distance);
  EXPECT_NEAR(-1.0f, distance.GetNoise(3.5f, -6.5f), 1e-6f);  // on a point
  EXPECT_NEAR(1.0f, distance.GetNoise(3.0f, -6.0f), 1e-6f);   // a cell corner: the farthest place
  // An edge midpoint: 0.5 from the nearest points, of a worst case sqrt(0.5).
  EXPECT_NEAR(0.5f / std::sqrt(0.5f) * 2.0f - 1.0f, distance.GetNoise(3.0f, -6.5f), 1e-6f);
  // At a corner four centres are equally near, so the gap between nearest and second nearest is 0
  // and maps to -1, while their ratio is 1 and maps to 1.
  EXPECT_NEAR(-1.0f, make(CellularReturnType::Distance2Sub).GetNoise(3.0f, -6.0f), 1e-6f);  // on a border
  EXPECT_NEAR(1.0f, make(CellularReturnType::Distance2Div).GetNoise(3.0f, -6.0f), 1e-6f);
  // Cell values are constant over each unit cell and differ between cells.
  const Noise value = make(CellularReturnType::CellValue);
  int distinct = 0;
  for (int i = -5; i < 5; ++i) {
    for (int j = -5; j < 5; ++j) {
      const float v = value.GetNoise(i + 0.5f, j + 0.5f);
      // With centred feature points the nearest one is the centre of the sample's own cell, so
      // probes close to the edges must return exactly the value found in the middle.
      EXPECT_EQ(v, value.GetNoise(i + 0.05f, j + 0.93f));
      EXPECT_EQ(v, value.GetNoise(i + 0.95f, j + 0.02f));
      const float v3 = value.GetNoise(i + 0.5f, j + 0.5f, 0.5f);
      EXPECT_EQ(v3, value.GetNoise(i + 0.1f, j + 0.9f, 0.2f));
      EXPECT_EQ(v3, value.GetNoise(i + 0.9f, j + 0.1f, 0.8f));
      distinct += v != value.GetNoise(i + 1.5f, j + 0.5f);
    }
  }
  // 100 cells are each compared with their neighbour in x; up to 4 chance matches are allowed.
  EXPECT_GT(distinct, 95);
}

// FNV-1a over the bit patterns of a fixed set of samples.
std::uint32_t Fingerprint(const Noise& noise, bool threeD) {
  std::uint32_t h = 2166136261u;
  // The points and their order are part of the hash, so a change to Points, or to the count of 64,
  // alters the fingerprints even if the noise stays the same.
  for (const Point& p : Points(64)) {
    const std::uint32_t bits = Bits(threeD ? noise.GetNoise(p.x, p.y, p.z) : noise.GetNoise(p.x, p.y));
    // Takes the four bytes lowest first by shifting, not by reading memory, so the result does not
    // depend on the machine's byte order. The unsigned product wraps modulo 2^32, which the hash
    // relies on.
    for (int shift = 0; shift < 32; shift += 8) h = (h ^ ((bits >> shift) & 0xFFu)) * 16777619u;
  }
  return h;
}

// Generated terrain must not change for a seed between builds or platforms. These fingerprints were
// recorded once; a difference means existing seeds now give other terrain.
TEST(Noise, MatchesRecordedFingerprints) {
  struct Recorded {
    NoiseType type;
    std::uint32_t fingerprint2, fingerprint3;
  };
  const Recorded recorded[] = {
      {NoiseType::Value, 1534647180u, 2752153472u},    {NoiseType::ValueFractal, 4203786639u, 1731440402u},
      {NoiseType::Perlin, 2098831657u, 2318709600u},   {NoiseType::PerlinFractal, 2513717689u, 360902836u},
      {NoiseType::Simplex, 3540801710u, 2928144797u},  {NoiseType::SimplexFractal, 1946068255u, 3155615809u},
      {NoiseType::Cellular, 1345913691u, 3146347994u}, {NoiseType::WhiteNoise, 1116172919u, 3364638570u},
      {NoiseType::Cubic, 1181665386u, 1106107780u},    {NoiseType::CubicFractal, 696702964u, 3519921991u},
  };
  for (const Recorded& r : recorded) {
    // The seed, the frequency and the defaults of Noise, such as octaves, gain and interpolation,
    // feed the recorded numbers too. Changing one of them here or in the class can make entries
    // fail.
    const Noise noise = Make(r.type, 1337, 0.09f);
    EXPECT_EQ(r.fingerprint2, Fingerprint(noise, false)) << Name(r.type) << " 2D";
    EXPECT_EQ(r.fingerprint3, Fingerprint(noise, true)) << Name(r.type) << " 3D";
  }
}

}  // namespace
}  // namespace Engine
