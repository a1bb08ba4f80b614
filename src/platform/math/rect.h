#pragma once
// 2D axis-aligned rectangle from its minimum corner (x, y) and its width and height.

#include "platform/math/vector2.h"

namespace Engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vector2 position, Vector2 size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr Vector2 Position() const { return {x, y}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 Min() const { return {XMin(), YMin()}; }
  constexpr Vector2 Max() const { return {XMax(), YMax()}; }
  // With a negative width or height the minimum and maximum swap sides.
  constexpr float XMin() const { return width < 0.0f ? x + width : x; }
  constexpr float XMax() const { return width < 0.0f ? x : x + width; }
  constexpr float YMin() const { return height < 0.0f ? y + height : y; }
  constexpr float YMax() const { return height < 0.0f ? y : y + height; }
  // Moves the rectangle so its centre is at center; the size stays.
  constexpr void SetCenter(Vector2 center) {
    x = center.x - width * 0.5f;
    y = center.y - height * 0.5f;
  }

  // Minimum edges inclusive, maximum edges exclusive.
  constexpr bool Contains(Vector2 point) const {
    return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
  }
  // True when the interiors overlap; rectangles that only touch do not overlap.
  constexpr bool Overlaps(const Rect& other) const {
    return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
  }
};

// Exact comparison: rectangles are layout values, not results of arithmetic.
constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace Engine
