/*
 * Draws particles in two stages. Gather runs on the CPU: it takes each particle's world position,
 * size and colour from the active systems, drops what cannot be seen and sorts the rest. Render
 * then copies the list into an instance buffer, sets the blend and depth state, and lets the
 * vertex shader spread a quad around each centre along the view's right and up axes. Create must
 * have succeeded first, because it links the program and records the buffer layout that Render
 * relies on.
 */
#include "platform/render/particle_renderer.h"

#include <algorithm>

#include "platform/math/quaternion.h"
#include "platform/particles/particle_system.h"
#include "platform/render/gl_program.h"

namespace Engine {
namespace {

// The quad's corners come from the vertex index, so only the instances need a buffer.
constexpr const char* kBillboardVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
  vCorner = corner;
  vColor = aColor;
  vec3 world = aCenterSize.xyz + (uRight * corner.x + uUp * corner.y) * (0.5 * aCenterSize.w);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A round puff fading to nothing at its rim, so overlapping particles read as one soft cloud.
constexpr const char* kBillboardFragmentShader = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float fade = 1.0 - smoothstep(0.0, 1.0, length(vCorner));
  if (fade <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * fade);
}
)";

// Must match the vertex shader's inputs: location 0 reads the first four floats at offset 0 and
// location 1 the next four at offset 16, with a stride of 32 bytes.
struct Instance {
  float centerSize[4];
  float color[4];
};

}  // namespace

void BillboardList::Gather(const RenderView& view) {
  _items.clear();
  const Vector3 forward = view.rotation * Vector3::Forward;
  for (const ParticleSystem* system : ParticleSystem::ActiveSystems()) {
    for (const Particle& p : system->Particles()) {
      Billboard b;
      b.center = system->WorldPositionOf(p);
      b.size = system->SizeOf(p);
      b.color = system->ColorOf(p);
      // Depth is measured along the view axis, not as straight distance: from the origin looking
      // along +z, a particle at (3, 0, 4) has depth 4, not 5.
      b.depth = Vector3::Dot(b.center - view.position, forward);
      // A NaN depth fails this test too, which keeps the comparison in the sort below consistent.
      if (b.size > 0.0f && b.color.a > 0.0f && b.depth > 0.0f) _items.push_back(b);
    }
  }
  std::sort(_items.begin(), _items.end(),
            [](const Billboard& a, const Billboard& b) { return a.depth > b.depth; });
}

struct ParticleRenderer::Gpu {
  GLuint program = 0;
  GLuint vao = 0;
  GLuint buffer = 0;
  GLint viewProjection = -1;
  GLint right = -1;
  GLint up = -1;
  // Counted in instances, not bytes, and only ever raised.
  std::size_t capacity = 0;
  std::vector<Instance> instances;

  // Needs the context current. The zero checks let a half-built Gpu be destroyed when linking
  // fails in Create.
  ~Gpu() {
    if (program) glDeleteProgram(program);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (buffer) glDeleteBuffers(1, &buffer);
  }
};

std::unique_ptr<ParticleRenderer> ParticleRenderer::Create(std::string& error) {
  auto gpu = std::make_unique<Gpu>();
  gpu->program = LinkProgram(kBillboardVertexShader, kBillboardFragmentShader, error);
  if (!gpu->program) return nullptr;
  gpu->viewProjection = glGetUniformLocation(gpu->program, "uViewProjection");
  gpu->right = glGetUniformLocation(gpu->program, "uRight");
  gpu->up = glGetUniformLocation(gpu->program, "uUp");
  glGenVertexArrays(1, &gpu->vao);
  glGenBuffers(1, &gpu->buffer);
  glBindVertexArray(gpu->vao);
  // The attribute pointers capture the buffer bound at the time of the call, so it has to be bound
  // before the loop; the vertex array then remembers it for the draw.
  glBindBuffer(GL_ARRAY_BUFFER, gpu->buffer);
  for (GLuint location = 0; location < 2; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(location * 4 * sizeof(float)));
    // Advances the attribute once per instance, so the four corners share one centre and colour.
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return std::unique_ptr<ParticleRenderer>(new ParticleRenderer(std::move(gpu)));
}

ParticleRenderer::ParticleRenderer(std::unique_ptr<Gpu> gpu) : _gpu(std::move(gpu)) {}

ParticleRenderer::~ParticleRenderer() = default;

int ParticleRenderer::Render(const RenderView& view, const Matrix4x4& viewProjection) {
  _billboards.Gather(view);
  const std::vector<Billboard>& items = _billboards.Items();
  if (items.empty()) return 0;
  Gpu& gpu = *_gpu;
  gpu.instances.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Billboard& b = items[i];
    gpu.instances[i] = {{b.center.x, b.center.y, b.center.z, b.size},
                        {b.color.r, b.color.g, b.color.b, b.color.a}};
  }
  glBindBuffer(GL_ARRAY_BUFFER, gpu.buffer);
  const auto bytes = static_cast<GLsizeiptr>(items.size() * sizeof(Instance));
  // The buffer is reallocated only for a larger count. After 100 instances, a frame with 40
  // rewrites the first 1280 bytes, and one with 120 allocates again.
  if (items.size() > gpu.capacity) {
    gpu.capacity = items.size();
    glBufferData(GL_ARRAY_BUFFER, bytes, gpu.instances.data(), GL_STREAM_DRAW);
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, gpu.instances.data());
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // This state is not restored on return: depth writes stay off and blending stays on for whatever
  // draws next.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(gpu.program);
  SetMatrix(gpu.viewProjection, viewProjection);
  const Vector3 right = view.rotation * Vector3::Right;
  const Vector3 up = view.rotation * Vector3::Up;
  glUniform3f(gpu.right, right.x, right.y, right.z);
  glUniform3f(gpu.up, up.x, up.y, up.z);
  glBindVertexArray(gpu.vao);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(items.size()));
  glBindVertexArray(0);
  return static_cast<int>(items.size());
}

}  // namespace Engine
