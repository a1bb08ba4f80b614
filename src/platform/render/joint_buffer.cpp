/*
 * Carries joint matrices from two lists to the vertex shaders through a texture buffer. Upload
 * packs both lists into the staging array and sends them in one piece, Bind makes the texture
 * available to a draw, and the GLSL text fetches the matrices back by index. The packing and the
 * shader have to agree on four texels per matrix, one per column.
 */
#include "platform/render/joint_buffer.h"

#include <algorithm>
#include <cstddef>

namespace Engine {

// With aSkin 10 and joint 3 the matrix starts at texel (10 + 3) * 4 = 52. The weights are used as
// given, so they should add up to 1, and a shader must test for a negative aSkin itself before it
// calls SkinMatrix.
const char* const kSkinningGlsl = R"(
layout(location = 11) in uvec4 aJoints;
layout(location = 12) in vec4 aWeights;
layout(location = 13) in float aSkin;
uniform samplerBuffer uJoints;
mat4 JointMatrix(uint joint) {
  int texel = (int(aSkin) + int(joint)) * 4;
  return mat4(texelFetch(uJoints, texel), texelFetch(uJoints, texel + 1), texelFetch(uJoints, texel + 2),
              texelFetch(uJoints, texel + 3));
}
mat4 SkinMatrix() {
  return aWeights.x * JointMatrix(aJoints.x) + aWeights.y * JointMatrix(aJoints.y) +
         aWeights.z * JointMatrix(aJoints.z) + aWeights.w * JointMatrix(aJoints.w);
}
)";

namespace {

constexpr int kFloatsPerMatrix = 16;

void AppendColumns(const Matrix4x4& m, float* out) {
  const float columns[kFloatsPerMatrix] = {m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31,
                                           m.m02, m.m12, m.m22, m.m32, m.m03, m.m13, m.m23, m.m33};
  std::copy(columns, columns + kFloatsPerMatrix, out);
}

}  // namespace

JointBuffer::JointBuffer() {
  GLint texels = 0;
  glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
  // A limit of 65536 texels leaves room for 16384 matrices.
  _maxMatrices = texels / 4;
  glGenBuffers(1, &_buffer);
  glGenTextures(1, &_texture);
  // A data store from the start, so the texture never names an empty buffer.
  _capacity = static_cast<GLsizeiptr>(64 * kFloatsPerMatrix * sizeof(float));
  glBindBuffer(GL_TEXTURE_BUFFER, _buffer);
  glBufferData(GL_TEXTURE_BUFFER, _capacity, nullptr, GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_BUFFER, _texture);
  // The texture refers to the buffer object, so it still reads the right data after Upload gives
  // the buffer a larger store.
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, _buffer);
  glBindTexture(GL_TEXTURE_BUFFER, 0);
  glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

JointBuffer::~JointBuffer() {
  glDeleteTextures(1, &_texture);
  glDeleteBuffers(1, &_buffer);
}

bool JointBuffer::Upload(const std::vector<Matrix4x4>& first, const std::vector<Matrix4x4>& second) {
  const std::size_t head = first.size();
  const std::size_t tail = second.size();
  if (head + tail > static_cast<std::size_t>(_maxMatrices)) return false;
  const std::size_t floats = (head + tail) * kFloatsPerMatrix;
  if (floats == 0) return true;
  // Staging never shrinks, so frames of a similar size allocate nothing.
  if (_staging.size() < floats) _staging.resize(floats);
  for (std::size_t i = 0; i < head; ++i) AppendColumns(first[i], &_staging[i * kFloatsPerMatrix]);
  // The second list's indices are shifted by the first's length: after 10 matrices, second[0] is
  // matrix 10, and aSkin has to count from there.
  for (std::size_t i = 0; i < tail; ++i) AppendColumns(second[i], &_staging[(head + i) * kFloatsPerMatrix]);
  const auto bytes = static_cast<GLsizeiptr>(floats * sizeof(float));
  glBindBuffer(GL_TEXTURE_BUFFER, _buffer);
  if (bytes > _capacity) {
    // At least doubling keeps reallocations rare: 65 matrices need 4160 bytes and grow the first
    // 4096 to 8192, while 200 would take their 12800 at once.
    _capacity = std::max<GLsizeiptr>(bytes, _capacity * 2);
    glBufferData(GL_TEXTURE_BUFFER, _capacity, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_TEXTURE_BUFFER, 0, bytes, _staging.data());
  glBindBuffer(GL_TEXTURE_BUFFER, 0);
  return true;
}

// Leaves the given unit active, so later texture binds land on it too.
void JointBuffer::Bind(GLenum unit) const {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_BUFFER, _texture);
}

}  // namespace Engine
