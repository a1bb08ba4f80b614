/*
 * Draws one frame of the current scenes with OpenGL: a depth pass from the sun, then the opaque
 * shapes, the sky, the transparent shapes and the particles. Two draw lists feed it, one culled by
 * the view and one by the sun's volume, and they share a mesh cache whose generation number tells
 * when the GPU copies are stale. Both lists' model matrices go into a single instance buffer and
 * their joint matrices into a single upload, the view's first, so the casters' indices are shifted
 * by the view's counts. Meshes are uploaded once and keyed by address; batches then pick their
 * instances by offset. Creation, drawing and destruction need the same GL context current.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/log/log.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_texture_cache.h"
#include "platform/render/joint_buffer.h"
#include "platform/render/particle_renderer.h"
#include "platform/render/shadow_view.h"
#include "platform/rendering/render_pipeline.h"
#include "platform/rendering/texture.h"

namespace Engine {
namespace {

// Every draw is instanced: each instance brings its model matrix, its normal matrix and where its
// joint matrices start (after the skinning code, which declares that input).
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;
out vec2 vUv;
void main() {
  vec4 local = vec4(aPosition, 1.0);
  vec3 normal = aNormal;
  if (aSkin >= 0.0) {
    mat4 skin = SkinMatrix();
    local = skin * local;
    normal = mat3(skin) * normal;
  }
  vec4 world = aModel * local;
  vWorld = world.xyz;
  vNormal = aNormalMatrix * normal;
  vColor = aColor;
  vShadow = uShadowMatrix * world;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// The sun term is zero on faces turned away, so the shadow map is not read for them. The depth
// bias grows from 0.5 texel for a surface facing the sun to nearly 2 for one it grazes: with a
// 1024 map, from about 0.0005 to 0.002 of the depth range. Fog is mixed in after lighting by
// distance from the camera: with a range of 10 to 50, a point 30 away is half fog. The texture
// tints the colour only; alpha comes from the item's colour and the vertex colours.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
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
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

// One filtered tap: the map's linear comparison blends the four nearest texels' results, which
// softens edges at a quarter of the cost of four taps on a software rasterizer.
float SunVisibility(float facing) {
  if (!uShadows || facing <= 0.0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w;
  if (any(lessThan(p, vec3(0.0))) || any(greaterThan(p, vec3(1.0)))) return 1.0;
  // Surfaces turned away from the sun need more bias to keep clear of their own depth.
  p.z -= uShadowTexel * (0.5 + 1.5 * (1.0 - facing));
  return texture(uShadowMap, p);
}

void main() {
  vec4 base = uColor;
  if (uVertexColors) base *= vColor;
  if (uTextured) base.rgb *= texture(uTexture, vUv).rgb;
  vec3 color = base.rgb;
  if (uLit) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * uAmbient;
    float facing = max(dot(n, -uSunDirection), 0.0);
    vec3 sun = facing * uSunColor * SunVisibility(facing);
    color = base.rgb * (ambient + sun);
  }
  if (uFog) {
    float span = max(uFogRange.y - uFogRange.x, 1e-4);
    float f = clamp((distance(vWorld, uCamera) - uFogRange.x) / span, 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, base.a);
}
)";

// Skinned as in the picture, so shadows follow the pose.
constexpr const char* kShadowVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
  vec4 local = vec4(aPosition, 1.0);
  if (aSkin >= 0.0) local = SkinMatrix() * local;
  gl_Position = uViewProjection * aModel * local;
}
)";

// GLSL wants the version line ahead of all other code, so the bodies passed in here carry none.
// The skinning code goes before the body because the body uses its aSkin input and SkinMatrix
// function.
std::string WithSkinning(const char* body) {
  return std::string("#version 330 core\n") + kSkinningGlsl + body;
}

// Writes no colour: the shadow framebuffer has only a depth attachment, and depth is written
// without any help from the shader.
constexpr const char* kShadowFragmentShader = R"(#version 330 core
void main() {}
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

// The pixel is taken back to a world point on the far plane, and the direction to it from the
// camera gives the height. For a unit ray, y is the sine of its elevation, so 0.5 is 30 degrees;
// at y = 0.25, about 14.5 degrees, the two colours mix evenly. Rays below the horizon keep the
// horizon colour.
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

// GL names of one uploaded mesh. A name left at 0 means the object was not made, and the GL delete
// calls ignore it, so a mesh without joints needs no special case when it is dropped.
struct GpuMesh {
  GLuint vao = 0;
  GLuint buffers[3] = {0, 0, 0};  // vertices, indices, joints and weights (skinned meshes only)
  GLsizei indexCount = 0;
};

// Per instance: the model matrix's 16 floats, column by column, the normal matrix's 9, then the
// first joint matrix (-1 for none).
constexpr int kInstanceFloats = 26;
// These must match the layout locations in the vertex shaders. A mat4 input takes four locations
// in a row (3 to 6) and a mat3 three (7 to 9), so the texture coordinates come at 10.
constexpr GLuint kModelLocation = 3;
constexpr GLuint kNormalLocation = 7;
constexpr GLuint kUvLocation = 10;
// The material's texture is on unit 1, the shadow map on unit 0.
constexpr GLenum kJointUnit = GL_TEXTURE2;

// Sets the texture's size, the shadow pass's viewport, the fit of the sun's view and the texel
// size behind the shader's bias, so all of them follow a change here.
constexpr int kShadowResolution = 1024;
// The map covers the view this far out; past it shadows are too small to matter on a phone.
constexpr float kShadowDistance = 45.0f;
// Casters up the slope and toward the sun beyond the covered sphere still shade it.
constexpr float kShadowCasterReach = 60.0f;

// Fills exactly kInstanceFloats floats at out, in the order BindInstances reads them: matrix at 0,
// normal matrix at 16, joint start at 25.
void WriteInstance(const Matrix4x4& model, int skin, float* out) {
  const float columns[16] = {model.m00, model.m10, model.m20, model.m30, model.m01, model.m11,
                             model.m21, model.m31, model.m02, model.m12, model.m22, model.m32,
                             model.m03, model.m13, model.m23, model.m33};
  // The inverse transpose keeps normals at right angles to a surface that is scaled unevenly: a
  // scale of (2, 1, 1) multiplies normals by (0.5, 1, 1). The shader normalizes the result, so its
  // length does not matter.
  const Matrix4x4 n = model.Inverse().Transpose();
  const float normal[9] = {n.m00, n.m10, n.m20, n.m01, n.m11, n.m21, n.m02, n.m12, n.m22};
  for (int i = 0; i < 16; ++i) out[i] = columns[i];
  for (int i = 0; i < 9; ++i) out[16 + i] = normal[i];
  // Stored as a float to share the buffer with the matrices. Whole numbers up to 16,777,216 stay
  // exact, and the shader tests for a value of at least 0.
  out[25] = static_cast<float>(skin);
}

}  // namespace

// The renderer's GL state between frames. Names start at 0 so that a partly built one can be
// destroyed when Create fails halfway.
struct SceneRenderer::Gpu {
  GLuint program = 0;
  GLuint skyProgram = 0;
  GLuint shadowProgram = 0;
  GLuint emptyVao = 0;
  GLuint instanceBuffer = 0;
  GLsizeiptr instanceCapacity = 0;  // bytes
  GLuint shadowMap = 0;
  GpuTextureCache textures;
  JointBuffer joints;
  // Keeps the overflow warning to one per renderer instead of one per frame.
  bool reportedJointOverflow = false;
  GLuint shadowFramebuffer = 0;
  // Scratch space for the instance data, kept so that its memory is reused from frame to frame.
  std::vector<float> instances;
  // Keyed by the address of the mesh data, so an entry holds only while that mesh stays in place
  // and unchanged. Render clears the map when the cache's generation moves.
  std::unordered_map<const MeshData*, GpuMesh> meshes;
  std::uint64_t meshGeneration = 0;

  // Create fills these by position, so the order of the fields must stay the same as the order of
  // its lookups. A swap would still compile, since they are all GLint.
  struct {
    GLint viewProjection, shadowMatrix, color, lit, vertexColors, sunDirection, sunColor, skyColor,
        groundColor, ambient, camera, fog, fogColor, fogRange, shadows, shadowMap, shadowTexel, textured,
        sampler;
  } u{};
  struct {
    GLint inverseViewProjection, camera, top, horizon;
  } sky{};
  GLint shadowViewProjection = -1;

  // Deletes the GPU copies and forgets the addresses together; a stale key could otherwise match a
  // new mesh placed at the same address.
  void DropMeshes() {
    for (auto& [mesh, gpu] : meshes) {
      glDeleteBuffers(3, gpu.buffers);
      glDeleteVertexArrays(1, &gpu.vao);
    }
    meshes.clear();
  }

  // Returns the GPU copy, making it on first use. A known address is returned at once without
  // comparing contents, so changed data is seen only after DropMeshes. The reference survives
  // later uploads, because an unordered_map does not move its elements when it grows.
  const GpuMesh& Upload(const MeshData& mesh) {
    auto [it, added] = meshes.try_emplace(&mesh);
    if (!added) return it->second;
    GpuMesh& gpu = it->second;
    std::vector<float> vertices;
    // Twelve floats a vertex: position at 0, normal at 3, colour at 6 and texture coordinates at
    // 10. The attribute offsets below rely on this layout.
    vertices.reserve(mesh.positions.size() * 12);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
      Vector3 p = mesh.positions[i];
      // Normals, colours and texture coordinates may be shorter than the positions; the rest get
      // an up normal, white and (0, 0). White leaves the base colour as it is when multiplied in.
      Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::Up;
      Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{1, 1, 1, 1};
      Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2{};
      vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, uv.x, uv.y});
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(mesh.joints.empty() ? 2 : 3, gpu.buffers);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array remembers this binding, so a draw needs only the vertex array bound to find
    // its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei kStride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    // An attribute pointer captures the array buffer bound at the time of the call, so these must
    // run while the vertex buffer is bound. Later binds for joints or instances leave them alone.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(kUvLocation);
    glVertexAttribPointer(kUvLocation, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<void*>(10 * sizeof(float)));
    // Covers locations 3 to 9, the model and normal matrices. A divisor of 1 advances them once
    // per instance, not per vertex. Only that is set here; BindInstances sets where they read from
    // before a draw.
    for (GLuint location = kModelLocation; location < kNormalLocation + 3; ++location) {
      glEnableVertexAttribArray(location);
      glVertexAttribDivisor(location, 1);
    }
    glEnableVertexAttribArray(kSkinLocation);
    glVertexAttribDivisor(kSkinLocation, 1);
    if (!mesh.joints.empty()) UploadSkin(mesh, gpu.buffers[2]);
    // Unbound before anything else binds an index buffer, which would otherwise replace this
    // mesh's own.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return gpu;
  }

  // Each vertex's four joints, then their weights; a vertex past the lists hangs on joint 0.
  static void UploadSkin(const MeshData& mesh, GLuint buffer) {
    struct Influence {
      std::uint16_t joints[4];
      float weights[4];
    };
    // Starts with full weight on joint 0, so the loop below may stop at the shortest of the three
    // lists and still leave a usable influence on the remaining vertices.
    std::vector<Influence> influences(mesh.positions.size(), Influence{{0, 0, 0, 0}, {1, 0, 0, 0}});
    for (std::size_t i = 0; i < influences.size() && i < mesh.joints.size() && i < mesh.weights.size(); ++i) {
      const Vector4 w = mesh.weights[i];
      influences[i] = {{mesh.joints[i][0], mesh.joints[i][1], mesh.joints[i][2], mesh.joints[i][3]},
                       {w.x, w.y, w.z, w.w}};
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(influences.size() * sizeof(Influence)),
                 influences.data(), GL_STATIC_DRAW);
    constexpr GLsizei kStride = sizeof(Influence);
    glEnableVertexAttribArray(kJointsLocation);
    // The integer form of the call hands the shader the joint numbers as integers; the plain form
    // would convert them to floats.
    glVertexAttribIPointer(kJointsLocation, 4, GL_UNSIGNED_SHORT, kStride,
                           reinterpret_cast<void*>(offsetof(Influence, joints)));
    glEnableVertexAttribArray(kWeightsLocation);
    glVertexAttribPointer(kWeightsLocation, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<void*>(offsetof(Influence, weights)));
  }

  // Points the instance attributes of the bound mesh at a batch's instances.
  void BindInstances(int first) const {
    // OpenGL 3.3 has no draw call that starts at a given instance, so the pointers are moved
    // instead. An instance is 26 floats, 104 bytes: for first = 3 the model matrix starts at byte
    // 312, the normal matrix at 376 and the joint start at 412. The mesh's vertex array must
    // already be bound, as it stores these pointers.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    constexpr GLsizei kStride = kInstanceFloats * sizeof(float);
    const std::size_t base = static_cast<std::size_t>(first) * kStride;
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(kModelLocation + column, 4, GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
    for (GLuint column = 0; column < 3; ++column)
      glVertexAttribPointer(kNormalLocation + column, 3, GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<void*>(base + (16 + column * 3) * sizeof(float)));
    glVertexAttribPointer(kSkinLocation, 1, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<void*>(base + 25 * sizeof(float)));
  }

  // The picture's items, then the shadow casters', in one buffer; the casters' joint matrices
  // start at casterJoints, and with skinned false every mesh is drawn as built.
  void UploadInstances(const std::vector<DrawItem>& items, const std::vector<DrawItem>& casters, bool skinned,
                       int casterJoints) {
    // As much room as the lists have, so a view that sees more of their candidates does not grow it.
    const std::size_t room = (items.capacity() + casters.capacity()) * kInstanceFloats;
    if (instances.capacity() < room) instances.reserve(room);
    instances.resize((items.size() + casters.size()) * kInstanceFloats);
    // Turns an item's joint start into one within the joined upload: a caster with skin 5 behind
    // 40 joint matrices of the view reads from 45. Unskinned items, and all of them when the
    // upload did not fit, get -1.
    auto skin = [skinned](const DrawItem& item, int offset) {
      return skinned && item.skin >= 0 ? item.skin + offset : -1;
    };
    // Instances keep the sorted order of the items, so a batch's first and count also name a run
    // in this buffer.
    for (std::size_t i = 0; i < items.size(); ++i)
      WriteInstance(items[i].model, skin(items[i], 0), &instances[i * kInstanceFloats]);
    for (std::size_t i = 0; i < casters.size(); ++i)
      WriteInstance(casters[i].model, skin(casters[i], casterJoints),
                    &instances[(items.size() + i) * kInstanceFloats]);
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Grows at least twofold, so a slowly rising count does not reallocate each frame: with room
    // for 100 instances, a need for 120 makes room for 200. Reallocating loses the old contents,
    // which the write below replaces.
    if (bytes > instanceCapacity) {
      instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
      glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
  }

  // Makes a depth texture and a framebuffer that draws into it. Returns false when the framebuffer
  // is incomplete; whatever was made is then freed by the destructor. Framebuffer 0 is left bound
  // either way.
  bool CreateShadowMap() {
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowResolution, kShadowResolution, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader reads this through a sampler2DShadow, which needs comparison turned on. With
    // LEQUAL a tap gives 1, lit, where the point is no farther from the sun than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // There is no colour attachment, so drawing and reading colour are turned off. This is kept by
    // the framebuffer itself and need not be repeated per frame.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
  }

  ~Gpu() {
    DropMeshes();
    if (program) glDeleteProgram(program);
    if (skyProgram) glDeleteProgram(skyProgram);
    if (shadowProgram) glDeleteProgram(shadowProgram);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowMap) glDeleteTextures(1, &shadowMap);
  }
};

// Builds the GL objects in steps and returns null at the first that fails; the unique_ptr then
// frees what was already made.
std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
  auto gpu = std::make_unique<Gpu>();
  gpu->program = LinkProgram(WithSkinning(kVertexShader).c_str(), kFragmentShader, error);
  // A program is linked only if the one before it succeeded, so error keeps the first failure's
  // reason and the single check of shadowProgram stands for all three.
  gpu->skyProgram = gpu->program ? LinkProgram(kSkyVertexShader, kSkyFragmentShader, error) : 0;
  gpu->shadowProgram =
      gpu->skyProgram ? LinkProgram(WithSkinning(kShadowVertexShader).c_str(), kShadowFragmentShader, error)
                      : 0;
  if (!gpu->shadowProgram) return nullptr;
  // A sampler's unit is part of the program's state, so setting it once is enough. It takes the
  // unit's index, 2, not the GL_TEXTURE2 constant.
  for (GLuint program : {gpu->program, gpu->shadowProgram}) {
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uJoints"), static_cast<GLint>(kJointUnit - GL_TEXTURE0));
  }
  glUseProgram(0);
  if (!gpu->CreateShadowMap()) {
    error = "the shadow map's framebuffer is incomplete";
    return nullptr;
  }
  // The core profile refuses to draw without a vertex array, even for the sky triangle, which
  // takes its corners from gl_VertexID alone.
  glGenVertexArrays(1, &gpu->emptyVao);
  glGenBuffers(1, &gpu->instanceBuffer);
  gpu->shadowViewProjection = glGetUniformLocation(gpu->shadowProgram, "uViewProjection");

  GLuint p = gpu->program;
  gpu->u = {glGetUniformLocation(p, "uViewProjection"), glGetUniformLocation(p, "uShadowMatrix"),
            glGetUniformLocation(p, "uColor"),          glGetUniformLocation(p, "uLit"),
            glGetUniformLocation(p, "uVertexColors"),   glGetUniformLocation(p, "uSunDirection"),
            glGetUniformLocation(p, "uSunColor"),       glGetUniformLocation(p, "uSkyColor"),
            glGetUniformLocation(p, "uGroundColor"),    glGetUniformLocation(p, "uAmbient"),
            glGetUniformLocation(p, "uCamera"),         glGetUniformLocation(p, "uFog"),
            glGetUniformLocation(p, "uFogColor"),       glGetUniformLocation(p, "uFogRange"),
            glGetUniformLocation(p, "uShadows"),        glGetUniformLocation(p, "uShadowMap"),
            glGetUniformLocation(p, "uShadowTexel"),    glGetUniformLocation(p, "uTextured"),
            glGetUniformLocation(p, "uTexture")};
  GLuint s = gpu->skyProgram;
  gpu->sky = {glGetUniformLocation(s, "uInverseViewProjection"), glGetUniformLocation(s, "uCamera"),
              glGetUniformLocation(s, "uTop"), glGetUniformLocation(s, "uHorizon")};
  auto particles = ParticleRenderer::Create(error);
  if (!particles) return nullptr;
  // The constructor is private, which make_unique cannot reach, hence the plain new.
  auto renderer = std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(gpu)));
  renderer->_particles = std::move(particles);
  return renderer;
}

SceneRenderer::SceneRenderer(std::unique_ptr<Gpu> gpu) : _gpu(std::move(gpu)) {}

// Defined here because destroying the unique_ptr members needs Gpu and ParticleRenderer to be
// complete types, which the header only declares.
SceneRenderer::~SceneRenderer() = default;

// The view is taken by value because its aspect is overwritten, and that must come before the
// matrix is built from it. The first half gathers and uploads, the second draws; nothing is drawn
// until both lists' data is in place.
FrameStats SceneRenderer::Render(RenderView view, const RenderTarget& target) {
  Gpu& gpu = *_gpu;
  view.aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
  const Matrix4x4 viewProjection = view.ViewProjectionMatrix();
  _draws.Gather(Frustum::FromViewProjection(viewProjection));
  _draws.Sort(view.position);
  const EnvironmentSettings env = ActiveEnvironment();
  const FogSettings* fog = ActiveFog();
  // The way the light travels, from the sun toward the scene; the fragment shader negates it to
  // compare with normals.
  const Vector3 sun = (Quaternion::Euler(env.sunRotation) * Vector3::Forward).Normalized();
  const ShadowView shadow = FitShadowView(view, sun, kShadowDistance, kShadowResolution, kShadowCasterReach);
  // Casters are culled by the sun's own volume: a tree just out of view still shades the ground in it.
  _casters.Gather(Frustum::FromViewProjection(shadow.viewProjection), GatherDetail::ShadowCasters);
  _casters.Sort(view.position);
  // Read after both gathers, since the lists share one cache and the casters' gather may change it
  // too. On a change all copies are dropped and the known meshes uploaded at once; a mesh that is
  // not among them is uploaded by its first draw.
  const std::uint64_t generation = _draws.MeshGeneration();
  if (generation != gpu.meshGeneration) {
    gpu.DropMeshes();
    gpu.meshGeneration = generation;
    std::vector<const MeshData*> known;
    _draws.CollectKnownMeshes(known);
    for (const MeshData* mesh : known) gpu.Upload(*mesh);
  }
  const std::vector<DrawItem>& items = _draws.Items();
  const std::vector<DrawItem>& casters = _casters.Items();
  // The view's matrices go first and the casters' after them, which is why the view's count is
  // passed to UploadInstances as the casters' offset. When this fails, both passes draw without
  // skinning.
  const bool skinned = gpu.joints.Upload(_draws.JointMatrices(), _casters.JointMatrices());
  if (!skinned && !gpu.reportedJointOverflow) {
    gpu.reportedJointOverflow = true;
    Log::Warning(
        "The skinned meshes in view need {0} joint matrices, more than the {1} the GPU holds; they are "
        "drawn in their bind pose",
        _draws.JointMatrices().size() + _casters.JointMatrices().size(), gpu.joints.Capacity());
  }
  gpu.UploadInstances(items, casters, skinned, static_cast<int>(_draws.JointMatrices().size()));
  gpu.joints.Bind(kJointUnit);

  FrameStats stats;
  stats.culled = _draws.CulledCount();
  if (skinned)
    for (const DrawItem& item : items) stats.skinned += item.skin >= 0;
  // Draws count instances starting at the given index of the shared buffer, and adds to the
  // counters of the calling pass. The caller sets the program and its uniforms first. A mesh of 36
  // indices drawn 10 times counts 120 triangles.
  auto draw = [&](const DrawItem& first, int instance, int count, int& drawCalls, int& triangles) {
    const GpuMesh& mesh = gpu.Upload(*first.mesh);
    glBindVertexArray(mesh.vao);
    gpu.BindInstances(instance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++drawCalls;
    triangles += mesh.indexCount / 3 * count;
  };

  // The sun's depth from its casters; both faces, since thin parts have no back to them.
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.shadowFramebuffer);
  glViewport(0, 0, kShadowResolution, kShadowResolution);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  // Depth writes must be on before the clear, because the depth mask applies to glClear as well.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the sun, more on steep slopes, so that a surface does not
  // shade itself. It adds to the bias in the fragment shader, so tune the two together.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(gpu.shadowProgram);
  SetMatrix(gpu.shadowViewProjection, shadow.viewProjection);
  // The casters' instances lie behind the view's in the shared buffer, while their batches count
  // from 0.
  const int casterBase = static_cast<int>(items.size());
  for (const DrawBatch& batch : _casters.Batches())
    if (casters[batch.first].castsShadow)
      draw(casters[batch.first], casterBase + batch.first, batch.count, stats.shadowDrawCalls,
           stats.shadowTriangles);
  // Turned off again so that the picture's own depths are not shifted.
  glDisable(GL_POLYGON_OFFSET_FILL);

  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, target.width, target.height);
  glClearColor(env.skyHorizonColor.r, env.skyHorizonColor.g, env.skyHorizonColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // After the opaque shapes, on the far plane, so it shades only the pixels they left uncovered;
  // before the transparent ones, which blend over it.
  auto drawSky = [&] {
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The sky lies at depth 1, the value the buffer was cleared to, so LESS would reject it
    // everywhere. LESS and the scene's program are put back at the end; culling and depth writes
    // stay off.
    glDepthFunc(GL_LEQUAL);
    glUseProgram(gpu.skyProgram);
    SetMatrix(gpu.sky.inverseViewProjection, viewProjection.Inverse());
    glUniform3f(gpu.sky.camera, view.position.x, view.position.y, view.position.z);
    SetColor(gpu.sky.top, env.skyTopColor);
    SetColor(gpu.sky.horizon, env.skyHorizonColor);
    glBindVertexArray(gpu.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    glUseProgram(gpu.program);
  };

  glEnable(GL_DEPTH_TEST);
  glUseProgram(gpu.program);
  SetMatrix(gpu.u.viewProjection, viewProjection);
  // From the map's clip space to its texture coordinates and depth, 0..1.
  const Matrix4x4 toTexture{{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 1}};
  // Along x, clip -1 becomes 0, 0 becomes 0.5 and 1 becomes 1. The shader treats points outside
  // that range as lit.
  SetMatrix(gpu.u.shadowMatrix, toTexture * shadow.viewProjection);
  glUniform1i(gpu.u.shadows, 1);
  glUniform1i(gpu.u.shadowMap, 0);
  glUniform1f(gpu.u.shadowTexel, 1.0f / kShadowResolution);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gpu.shadowMap);
  glUniform1i(gpu.u.sampler, 1);
  // Unit 1 stays active through the batches, so binding an item's texture there leaves the shadow
  // map on unit 0 alone.
  glActiveTexture(GL_TEXTURE1);
  glUniform3f(gpu.u.sunDirection, sun.x, sun.y, sun.z);
  SetColor(gpu.u.sunColor, env.sunColor * env.sunIntensity);
  SetColor(gpu.u.skyColor, env.skyTopColor);
  SetColor(gpu.u.groundColor, env.groundColor);
  glUniform1f(gpu.u.ambient, env.ambientIntensity);
  glUniform3f(gpu.u.camera, view.position.x, view.position.y, view.position.z);
  glUniform1i(gpu.u.fog, fog ? 1 : 0);
  if (fog) {
    // The environment's fog colour wins only if its alpha is above 0; otherwise the feature's own
    // colour is used. The distances come from the feature in both cases.
    SetColor(gpu.u.fogColor, env.fogColor.a > 0.0f ? env.fogColor : fog->color);
    glUniform2f(gpu.u.fogRange, fog->startDistance, fog->endDistance);
  }
  // The view's handedness makes an outward face wind clockwise on screen.
  glFrontFace(GL_CW);
  // The winding also decides gl_FrontFacing, by which the fragment shader turns the normal of a
  // back face toward the viewer.
  glCullFace(GL_BACK);

  // Turns true at the first transparent batch and stays so. This relies on Sort putting the opaque
  // items first: an opaque batch after that point would be drawn blended and without depth writes.
  bool blending = false;
  for (const DrawBatch& batch : _draws.Batches()) {
    const DrawItem& item = items[batch.first];
    if (item.transparent && !blending) {
      drawSky();
      // Behind the opaque scene, and without hiding one another's far sides.
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      blending = true;
    }
    // The look is set once per batch from its first item, so whatever is set here must be the same
    // for all items of a batch.
    if (item.closed)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    glUniform4f(gpu.u.color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform1i(gpu.u.lit, item.lit ? 1 : 0);
    glUniform1i(gpu.u.vertexColors, item.vertexColors ? 1 : 0);
    // A texture name of 0, for no texture or none obtained, turns sampling off, and the shape
    // shows its plain colour.
    const GLuint texture = item.texture ? gpu.textures.Get(*item.texture) : 0;
    glUniform1i(gpu.u.textured, texture ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    draw(item, batch.first, batch.count, stats.drawCalls, stats.triangles);
  }
  // With no transparent batch the loop has not drawn the sky, so it is drawn here; either way it
  // is drawn once a frame, and before the particles.
  if (!blending) drawSky();
  stats.particles = _particles->Render(view, viewProjection);
  // Puts back state that later drawing in this context could trip over: with depth writes off, for
  // instance, a depth clear would do nothing. Unit 0 is left active.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(kJointUnit);
  glBindTexture(GL_TEXTURE_BUFFER, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  return stats;
}

// Looks only at index 0 of both the renderer data and its features; an active fog feature further
// down is not found. The pointer leads into the feature itself, so it is meant for use right away,
// not for keeping.
const FogSettings* ActiveFog() {
  RenderPipelineAsset* pipeline = GraphicsSettings::CurrentRenderPipeline();
  const auto* list = pipeline ? pipeline->RendererDataList() : nullptr;
  if (!list || list->empty() || !(*list)[0]) return nullptr;
  const auto& features = (*list)[0]->rendererFeatures;
  if (features.empty() || !features[0]) return nullptr;
  RendererFeature* feature = features[0].Get();
  // The type check must come before the static_cast, which checks nothing itself.
  if (!feature->isActive || !feature->GetType().IsA<FogRendererFeature>()) return nullptr;
  return &static_cast<FogRendererFeature*>(feature)->settings;
}

// Returns a copy, so the caller's settings do not change if the component does later in the frame.
EnvironmentSettings ActiveEnvironment() {
  auto* environment = FindFirstOfType<RenderEnvironment>();
  return environment ? environment->settings : EnvironmentSettings{};
}

}  // namespace Engine
