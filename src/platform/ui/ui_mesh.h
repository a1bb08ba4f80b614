#pragma once
// What a graphic would draw: quads of four vertices (counter-clockwise from the bottom-left for a
// rectangle; a quad of a radial fill may be any convex shape). Positions are screen pixels, UVs run
// over the sprite's rectangle in the atlas. The list keeps its capacity, so rebuilding it in a
// steady frame does not allocate.

#include <cstddef>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector2.h"

namespace Engine {

struct UiVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

class UiMesh {
 public:
  void Clear() { _vertices.clear(); }
  void AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
    _vertices.push_back(d);
  }
  // An axis-aligned rectangle with its UV rectangle.
  void AddRect(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) {
    AddQuad({min, uvMin, color}, {{min.x, max.y}, {uvMin.x, uvMax.y}, color}, {max, uvMax, color},
            {{max.x, min.y}, {uvMax.x, uvMin.y}, color});
  }
  const std::vector<UiVertex>& Vertices() const { return _vertices; }
  std::size_t QuadCount() const { return _vertices.size() / 4; }

 private:
  std::vector<UiVertex> _vertices;
};

}  // namespace Engine
