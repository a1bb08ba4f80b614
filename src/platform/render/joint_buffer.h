#pragma once
// The frame's joint matrices on the GPU: one texture buffer of four RGBA32F texels (the columns) per
// matrix, read by the skinning vertex shaders below, so every skinned draw of a frame, in the
// picture and in the shadow pass, reads its joints from one upload. Render module sources only.

#include <epoxy/gl.h>

#include <vector>

#include "platform/math/matrix4x4.h"

namespace Engine {

// Declares the vertex inputs skinning reads (aJoints at 11, aWeights at 12, and the per-instance
// aSkin at 13: the draw's first joint matrix, or below 0 for a mesh drawn as built) and the
// uniform uJoints; defines SkinMatrix().
extern const char* const kSkinningGlsl;
constexpr GLuint kJointsLocation = 11;
constexpr GLuint kWeightsLocation = 12;
constexpr GLuint kSkinLocation = 13;

class JointBuffer {
 public:
  JointBuffer();
  ~JointBuffer();
  JointBuffer(const JointBuffer&) = delete;
  JointBuffer& operator=(const JointBuffer&) = delete;

  // The most matrices one frame may hold.
  int Capacity() const { return _maxMatrices; }
  // first, then second after it; false, with nothing uploaded, when they hold more than Capacity().
  bool Upload(const std::vector<Matrix4x4>& first, const std::vector<Matrix4x4>& second);
  // Binds the buffer's texture to the unit.
  void Bind(GLenum unit) const;

 private:
  GLuint _buffer = 0;
  GLuint _texture = 0;
  GLsizeiptr _capacity = 0;  // bytes
  int _maxMatrices = 0;
  std::vector<float> _staging;
};

}  // namespace Engine
