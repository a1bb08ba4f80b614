/*
 * Holds constant tables of 2D and 3D gradient vectors, each of length 1 to float precision. With
 * equal lengths, the dot product of a gradient and an offset is never larger than the offset's
 * length, whichever entry is picked, so an edited or added entry must be normalised as well.
 */
#pragma once
// Internal to platform_noise: the unit gradient sets shared by Perlin and simplex noise.

namespace Engine::NoiseDetail {

// Sixteen unit directions, 22.5 degrees apart.
inline constexpr int kGrad2Count = 16;
// Entry i points at i * 22.5 degrees, so entry 2 is 45 degrees. Opposite directions sit 8 entries
// apart.
inline constexpr float kGrad2[kGrad2Count][2] = {
    {1.0f, 0.0f},  {0.92387953f, 0.38268343f},   {0.70710678f, 0.70710678f},   {0.38268343f, 0.92387953f},
    {0.0f, 1.0f},  {-0.38268343f, 0.92387953f},  {-0.70710678f, 0.70710678f},  {-0.92387953f, 0.38268343f},
    {-1.0f, 0.0f}, {-0.92387953f, -0.38268343f}, {-0.70710678f, -0.70710678f}, {-0.38268343f, -0.92387953f},
    {0.0f, -1.0f}, {0.38268343f, -0.92387953f},  {0.70710678f, -0.70710678f},  {0.92387953f, -0.38268343f},
};

// The 26 unit directions towards a cube's faces, edges and corners.
inline constexpr float kGradEdge = 0.70710678f;
// 1 / sqrt(3), so three such components square and sum to 1; kGradEdge is 1 / sqrt(2) for two.
inline constexpr float kGradCorner = 0.57735027f;
inline constexpr int kGrad3Count = 26;
// Ordered as 6 faces, 12 edges and 8 corners. Each vector's negative is also present, so the set
// favours no direction.
inline constexpr float kGrad3[kGrad3Count][3] = {
    {1, 0, 0},
    {-1, 0, 0},
    {0, 1, 0},
    {0, -1, 0},
    {0, 0, 1},
    {0, 0, -1},
    {kGradEdge, kGradEdge, 0},
    {-kGradEdge, kGradEdge, 0},
    {kGradEdge, -kGradEdge, 0},
    {-kGradEdge, -kGradEdge, 0},
    {kGradEdge, 0, kGradEdge},
    {-kGradEdge, 0, kGradEdge},
    {kGradEdge, 0, -kGradEdge},
    {-kGradEdge, 0, -kGradEdge},
    {0, kGradEdge, kGradEdge},
    {0, -kGradEdge, kGradEdge},
    {0, kGradEdge, -kGradEdge},
    {0, -kGradEdge, -kGradEdge},
    {kGradCorner, kGradCorner, kGradCorner},
    {-kGradCorner, kGradCorner, kGradCorner},
    {kGradCorner, -kGradCorner, kGradCorner},
    {-kGradCorner, -kGradCorner, kGradCorner},
    {kGradCorner, kGradCorner, -kGradCorner},
    {-kGradCorner, kGradCorner, -kGradCorner},
    {kGradCorner, -kGradCorner, -kGradCorner},
    {-kGradCorner, -kGradCorner, -kGradCorner},
};

}  // namespace Engine::NoiseDetail
