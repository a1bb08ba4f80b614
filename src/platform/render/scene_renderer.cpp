#include "platform/render/scene_renderer.h"

#include <unordered_map>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/placeholders/render_pipeline.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_texture_cache.h"
#include "platform/rendering/texture.h"

namespace Engine {
namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform bool uLit;
uniform bool uVertexColors;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uAmbient;
uniform vec3 uCamera;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec3 base = uColor.rgb;
  if (uVertexColors) base *= vColor.rgb;
  if (uTextured) base *= texture(uTexture, vUv).rgb;
  vec3 color = base;
  if (uLit) {
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * uAmbient;
    vec3 sun = max(dot(n, -uSunDirection), 0.0) * uSunColor;
    color = base * (ambient + sun);
  }
  if (uFog) {
    float span = max(uFogRange.y - uFogRange.x, 1e-4);
    float f = clamp((distance(vWorld, uCamera) - uFogRange.x) / span, 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, 1.0);
}
)";

// One triangle over the whole screen; the sky is a gradient by the height of the view ray.
constexpr const char* kSkyVertexShader = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragmentShader = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 ray = normalize(far.xyz / far.w - uCamera);
  // Full top colour from 30 degrees above the horizon.
  float t = smoothstep(0.0, 0.5, ray.y);
  fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

struct GpuMesh {
  GLuint vao = 0;
  GLuint buffers[2] = {0, 0};
  GLsizei indexCount = 0;
};

}  // namespace

struct SceneRenderer::Gpu {
  GLuint program = 0;
  GLuint skyProgram = 0;
  GLuint emptyVao = 0;
  std::unordered_map<const MeshData*, GpuMesh> meshes;
  std::uint64_t meshGeneration = 0;
  GpuTextureCache textures;

  struct {
    GLint model, normalMatrix, viewProjection, color, lit, vertexColors, textured, sampler, sunDirection,
        sunColor, skyColor, groundColor, ambient, camera, fog, fogColor, fogRange;
  } u{};
  struct {
    GLint inverseViewProjection, camera, top, horizon;
  } sky{};

  void DropMeshes() {
    for (auto& [mesh, gpu] : meshes) {
      glDeleteBuffers(2, gpu.buffers);
      glDeleteVertexArrays(1, &gpu.vao);
    }
    meshes.clear();
  }

  const GpuMesh& Upload(const MeshData& mesh) {
    auto [it, added] = meshes.try_emplace(&mesh);
    if (!added) return it->second;
    GpuMesh& gpu = it->second;
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 12);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
      Vector3 p = mesh.positions[i];
      Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::Up;
      Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{1, 1, 1, 1};
      Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2{};
      vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, uv.x, uv.y});
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(2, gpu.buffers);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei kStride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(10 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return gpu;
  }

  ~Gpu() {
    DropMeshes();
    if (program) glDeleteProgram(program);
    if (skyProgram) glDeleteProgram(skyProgram);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  }
};

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
  auto gpu = std::make_unique<Gpu>();
  gpu->program = LinkProgram(kVertexShader, kFragmentShader, error);
  gpu->skyProgram = gpu->program ? LinkProgram(kSkyVertexShader, kSkyFragmentShader, error) : 0;
  if (!gpu->skyProgram) return nullptr;
  glGenVertexArrays(1, &gpu->emptyVao);

  GLuint p = gpu->program;
  gpu->u = {glGetUniformLocation(p, "uModel"),
            glGetUniformLocation(p, "uNormalMatrix"),
            glGetUniformLocation(p, "uViewProjection"),
            glGetUniformLocation(p, "uColor"),
            glGetUniformLocation(p, "uLit"),
            glGetUniformLocation(p, "uVertexColors"),
            glGetUniformLocation(p, "uTextured"),
            glGetUniformLocation(p, "uTexture"),
            glGetUniformLocation(p, "uSunDirection"),
            glGetUniformLocation(p, "uSunColor"),
            glGetUniformLocation(p, "uSkyColor"),
            glGetUniformLocation(p, "uGroundColor"),
            glGetUniformLocation(p, "uAmbient"),
            glGetUniformLocation(p, "uCamera"),
            glGetUniformLocation(p, "uFog"),
            glGetUniformLocation(p, "uFogColor"),
            glGetUniformLocation(p, "uFogRange")};
  GLuint s = gpu->skyProgram;
  gpu->sky = {glGetUniformLocation(s, "uInverseViewProjection"), glGetUniformLocation(s, "uCamera"),
              glGetUniformLocation(s, "uTop"), glGetUniformLocation(s, "uHorizon")};
  return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(gpu)));
}

SceneRenderer::SceneRenderer(std::unique_ptr<Gpu> gpu) : _gpu(std::move(gpu)) {}

SceneRenderer::~SceneRenderer() = default;

FrameStats SceneRenderer::Render(RenderView view, const RenderTarget& target) {
  Gpu& gpu = *_gpu;
  view.aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
  const Matrix4x4 viewProjection = view.ViewProjectionMatrix();
  _draws.Gather(Frustum::FromViewProjection(viewProjection));
  if (_draws.MeshGeneration() != gpu.meshGeneration) {
    gpu.DropMeshes();
    gpu.meshGeneration = _draws.MeshGeneration();
  }
  const EnvironmentSettings env = ActiveEnvironment();
  const FogSettings* fog = ActiveFog();

  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, target.width, target.height);
  glDisable(GL_CULL_FACE);
  glClearColor(env.skyHorizonColor.r, env.skyHorizonColor.g, env.skyHorizonColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glDisable(GL_DEPTH_TEST);
  glUseProgram(gpu.skyProgram);
  SetMatrix(gpu.sky.inverseViewProjection, viewProjection.Inverse());
  glUniform3f(gpu.sky.camera, view.position.x, view.position.y, view.position.z);
  SetColor(gpu.sky.top, env.skyTopColor);
  SetColor(gpu.sky.horizon, env.skyHorizonColor);
  glBindVertexArray(gpu.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glUseProgram(gpu.program);
  SetMatrix(gpu.u.viewProjection, viewProjection);
  Vector3 sun = (Quaternion::Euler(env.sunRotation) * Vector3::Forward).Normalized();
  glUniform3f(gpu.u.sunDirection, sun.x, sun.y, sun.z);
  Color sunColor = env.sunColor * env.sunIntensity;
  SetColor(gpu.u.sunColor, sunColor);
  SetColor(gpu.u.skyColor, env.skyTopColor);
  SetColor(gpu.u.groundColor, env.groundColor);
  glUniform1f(gpu.u.ambient, env.ambientIntensity);
  glUniform3f(gpu.u.camera, view.position.x, view.position.y, view.position.z);
  glUniform1i(gpu.u.sampler, 0);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(gpu.u.fog, fog ? 1 : 0);
  if (fog) {
    SetColor(gpu.u.fogColor, fog->color);
    glUniform2f(gpu.u.fogRange, fog->startDistance, fog->endDistance);
  }

  FrameStats stats;
  stats.culled = _draws.CulledCount();
  for (const DrawItem& item : _draws.Items()) {
    const GpuMesh& mesh = gpu.Upload(*item.mesh);
    SetMatrix(gpu.u.model, item.model);
    SetNormalMatrix(gpu.u.normalMatrix, item.model);
    glUniform4f(gpu.u.color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform1i(gpu.u.lit, item.lit ? 1 : 0);
    glUniform1i(gpu.u.vertexColors, item.vertexColors ? 1 : 0);
    const GLuint texture = item.texture ? gpu.textures.Get(*item.texture) : 0;
    glUniform1i(gpu.u.textured, texture ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += mesh.indexCount / 3;
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  return stats;
}

const FogSettings* ActiveFog() {
  RenderPipelineAsset* pipeline = GraphicsSettings::CurrentRenderPipeline();
  const auto* list = pipeline ? pipeline->RendererDataList() : nullptr;
  if (!list || list->empty() || !(*list)[0]) return nullptr;
  const auto& features = (*list)[0]->rendererFeatures;
  if (features.empty() || !features[0]) return nullptr;
  RendererFeature* feature = features[0].Get();
  if (!feature->isActive || !feature->GetType().IsA<FogRendererFeature>()) return nullptr;
  return &static_cast<FogRendererFeature*>(feature)->settings;
}

EnvironmentSettings ActiveEnvironment() {
  auto* environment = FindFirstOfType<RenderEnvironment>();
  return environment ? environment->settings : EnvironmentSettings{};
}

}  // namespace Engine
