#pragma once
// The joint matrices of the skinned meshes a draw list holds: one block per skinned renderer, in
// the renderer's skin space, which its draws carry to the GPU.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/matrix4x4.h"

namespace Engine {

class SkinnedMeshRenderer;

class SkinPalette {
 public:
  // Appends the renderer's joint matrices as they are now and returns the index of the first; -1,
  // with nothing appended, when its mesh has more joints than a draw takes (said once per mesh in
  // the log when report is set).
  int Add(const SkinnedMeshRenderer& skin, bool report);
  // A box the bind-pose box stays inside when posed by count matrices from first: each vertex is a
  // weighted mean of its joints' images, so it lies within the union of their boxes.
  Bounds PosedBounds(const Bounds& bind, int first, int count) const;

  const std::vector<Matrix4x4>& Matrices() const { return _matrices; }
  std::size_t Size() const { return _matrices.size(); }
  void Truncate(std::size_t size) { _matrices.resize(size); }
  void Clear();
  // Room for every block added since the last Clear, kept or not, so a view that keeps more of
  // them does not grow the palette.
  void KeepRoom();

 private:
  std::vector<Matrix4x4> _matrices;
  std::size_t _added = 0;
  std::vector<std::int64_t> _reported;  // meshes already said to be over the cap
};

}  // namespace Engine
