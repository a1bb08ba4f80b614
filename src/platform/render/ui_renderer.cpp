/*
 * Draws batched UI quads with one OpenGL program, one streamed vertex buffer and an index buffer
 * that is refilled only when it must grow. A frame uploads the vertices, then walks the batches in
 * order, setting the scissor, finding or uploading the texture page and issuing one draw for each.
 * Pages are cached by source id and page number, and a frame counter decides when an unused one is
 * deleted. The drawing state is set on entry to the pass, and blending, depth and scissor are put
 * back to fixed values at its end.
 */
#include "platform/render/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/render/gl_program.h"

namespace Engine {
namespace {

// Maps screen pixels to clip space: with a width of 800, x of 0, 400 and 800 becomes -1, 0 and 1.
// No flip is needed, as y grows upward in both.
constexpr const char* kUiVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Coverage pages are swizzled to (1, 1, 1, coverage), so one shader draws sprites and glyphs.
constexpr const char* kUiFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// A page not drawn for this many frames is let go; a screen shown again uploads it once more.
constexpr std::uint64_t kIdleFramesBeforeRelease = 600;

// One uploaded page, keyed by sourceId and page together. A width and height of 0 mean that its
// texture has no storage yet.
struct CachedPage {
  std::uint64_t sourceId = 0;
  int page = 0;
  GLuint texture = 0;
  std::uint64_t version = 0;
  int width = 0;
  int height = 0;
  std::uint64_t lastUsed = 0;
};

// Acts on the texture bound at the time, so bind first. The minifying filter must be set because
// OpenGL's default expects mipmaps, and with only level 0 uploaded the texture would be
// incomplete.
void SetSampling(UiPixelFormat format) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The single stored channel arrives as red; this routes it to alpha and reads the colour as
  // white, so the vertex colour tints the glyph.
  if (format == UiPixelFormat::Coverage8) {
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
}

}  // namespace

// Owns every OpenGL name the pass creates and deletes them together, so the context must be
// current when it is destroyed.
struct UiRenderer::Gpu {
  GLuint program = 0;
  GLint screen = -1;
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLuint white = 0;
  std::size_t vertexCapacity = 0;  // bytes
  std::size_t indexQuads = 0;
  std::vector<std::uint32_t> indices;
  std::vector<CachedPage> pages;
  std::uint64_t frame = 0;

  // Names still at 0 were never created, as when Create gives up after a failed link.
  ~Gpu() {
    for (const CachedPage& page : pages) glDeleteTextures(1, &page.texture);
    if (white) glDeleteTextures(1, &white);
    if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    if (program) glDeleteProgram(program);
  }

  // The texture for what a batch samples, uploaded first when new or changed; white when the source
  // has no such page.
  GLuint TextureFor(const UiTexture& texture, int& uploads) {
    const UiTextureSource* source = texture.source;
    if (source == nullptr || texture.page < 0 || texture.page >= source->PageCount()) return white;
    const int width = source->PageWidth(), height = source->PageHeight();
    const std::span<const std::uint8_t> pixels = source->PagePixels(texture.page);
    // A 512 by 512 page needs 1048576 bytes as Rgba8 and 262144 as coverage.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              (source->PixelFormat() == UiPixelFormat::Rgba8 ? 4 : 1);
    // OpenGL reads as many bytes as the size implies, so a shorter span would be read past its
    // end. The size checks come first, since a negative size makes the byte count meaningless.
    if (width <= 0 || height <= 0 || pixels.size() < bytes) return white;
    auto found = std::find_if(pages.begin(), pages.end(), [&](const CachedPage& page) {
      return page.sourceId == source->Id() && page.page == texture.page;
    });
    if (found == pages.end()) {
      CachedPage page;
      page.sourceId = source->Id();
      page.page = texture.page;
      glGenTextures(1, &page.texture);
      glBindTexture(GL_TEXTURE_2D, page.texture);
      SetSampling(source->PixelFormat());
      // Any value other than the current version would do; it makes the comparison below fail, so
      // the new page gets its pixels.
      page.version = source->PixelVersion() + 1;  // uploads below
      pages.push_back(page);
      // Adding to the vector may move its elements, so the iterator is taken afresh.
      found = pages.end() - 1;
    }
    found->lastUsed = frame;
    if (found->version != source->PixelVersion()) {
      glBindTexture(GL_TEXTURE_2D, found->texture);
      // Rows are tightly packed. With the default alignment of 4, a coverage page 5 pixels wide
      // would be read as 8 bytes a row and come out skewed.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      const bool rgba = source->PixelFormat() == UiPixelFormat::Rgba8;
      const GLenum format = rgba ? GL_RGBA : GL_RED;
      // A new page has width 0 and so takes this branch, which allocates storage; the other branch
      // only overwrites storage of the same size.
      if (found->width != width || found->height != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, width, height, 0, format, GL_UNSIGNED_BYTE,
                     pixels.data());
        found->width = width;
        found->height = height;
      } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
      }
      found->version = source->PixelVersion();
      ++uploads;
    }
    return found->texture;
  }

  void ReleaseIdlePages() {
    // A page last used in frame 400 is kept in frame 1000 and released in frame 1001.
    auto idle = [&](const CachedPage& page) { return frame - page.lastUsed > kIdleFramesBeforeRelease; };
    // The textures are deleted before the entries are removed, because remove_if leaves
    // unspecified values behind the kept ones and their names would be lost.
    for (const CachedPage& page : pages)
      if (idle(page)) glDeleteTextures(1, &page.texture);
    pages.erase(std::remove_if(pages.begin(), pages.end(), idle), pages.end());
  }

  // The vertex array must be bound by now: the index upload goes to whichever element buffer the
  // bound vertex array holds.
  void Upload(const std::vector<UiDrawVertex>& vertices) {
    const std::size_t bytes = vertices.size() * sizeof(UiDrawVertex);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // At least doubling keeps a slowly growing UI from raising the capacity every frame.
    if (bytes > vertexCapacity) vertexCapacity = std::max(bytes, vertexCapacity * 2);
    // Fresh storage each frame, so writing it never waits for the last frame's draws to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    const std::size_t quads = vertices.size() / 4;
    // The index pattern is the same for every quad, so it is rebuilt only when there are more
    // quads than it covers.
    if (quads > indexQuads) {
      indexQuads = std::max(quads, indexQuads * 2);
      indices.resize(indexQuads * 6);
      for (std::size_t q = 0; q < indexQuads; ++q) {
        const auto base = static_cast<std::uint32_t>(q * 4);
        // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gives 4, 5, 6 and 4,
        // 6, 7.
        const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
      }
      // Bound with the vertex array, which keeps it.
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
    }
  }
};

std::unique_ptr<UiRenderer> UiRenderer::Create(std::string& error) {
  auto gpu = std::make_unique<Gpu>();
  gpu->program = LinkProgram(kUiVertexShader, kUiFragmentShader, error);
  if (!gpu->program) return nullptr;
  gpu->screen = glGetUniformLocation(gpu->program, "uScreen");
  // glUniform1i writes to the program in use, so this comes first. The sampler then stays on
  // texture unit 0, the unit Render activates.
  glUseProgram(gpu->program);
  glUniform1i(glGetUniformLocation(gpu->program, "uTexture"), 0);

  glGenVertexArrays(1, &gpu->vertexArray);
  glBindVertexArray(gpu->vertexArray);
  glGenBuffers(1, &gpu->vertexBuffer);
  glGenBuffers(1, &gpu->indexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vertexBuffer);
  // The vertex array records this binding, so Render need only bind the vertex array to get the
  // indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indexBuffer);
  constexpr auto stride = static_cast<GLsizei>(sizeof(UiDrawVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiDrawVertex, x)));  // NOLINT
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiDrawVertex, u)));  // NOLINT
  glEnableVertexAttribArray(2);
  // Normalized, so bytes 0 to 255 reach the shader as 0.0 to 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(UiDrawVertex, r)));  // NOLINT
  glBindVertexArray(0);

  // Multiplying by white leaves the vertex colour as it is, so quads without a texture need no
  // shader of their own.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &gpu->white);
  glBindTexture(GL_TEXTURE_2D, gpu->white);
  SetSampling(UiPixelFormat::Rgba8);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gpu->pages.reserve(16);
  return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(gpu)));
}

UiRenderer::UiRenderer(std::unique_ptr<Gpu> gpu) : _gpu(std::move(gpu)) {}

// Defined here because unique_ptr needs the complete Gpu type to delete it, and the header only
// declares it.
UiRenderer::~UiRenderer() = default;

UiFrameStats UiRenderer::Render(UiSystem& system, const RenderTarget& target, Vector2 screen) {
  _batcher.Build(system);
  return Render(_batcher, target, screen);
}

UiFrameStats UiRenderer::Render(const UiBatcher& batches, const RenderTarget& target, Vector2 screen) {
  UiFrameStats stats;
  Gpu& gpu = *_gpu;
  // Advances even when nothing is drawn, so pages keep ageing while the UI is empty.
  ++gpu.frame;
  // The screen size is a divisor in the shader and in the scissor scale below, so it must be
  // positive.
  if (!batches.Batches().empty() && screen.x > 0.0f && screen.y > 0.0f) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha in the colour; the target's alpha still ends up as covered as it looks.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gpu.program);
    glUniform2f(gpu.screen, screen.x, screen.y);
    glBindVertexArray(gpu.vertexArray);
    gpu.Upload(batches.Vertices());
    glActiveTexture(GL_TEXTURE0);

    const float toTargetX = static_cast<float>(target.width) / screen.x;
    const float toTargetY = static_cast<float>(target.height) / screen.y;
    bool scissor = false;
    for (const UiBatch& batch : batches.Batches()) {
      if (batch.clip.clipped) {
        const Rect& r = batch.clip.rect;
        // Clips are in screen units but glScissor takes target pixels. Edges round outward so
        // partly covered pixels stay: at a scale of 1.5, x 11 and width 10 span 16.5 to 31.5,
        // giving 16 to 32.
        const int x0 = static_cast<int>(std::floor(r.x * toTargetX));
        const int y0 = static_cast<int>(std::floor(r.y * toTargetY));
        const int x1 = static_cast<int>(std::ceil((r.x + r.width) * toTargetX));
        const int y1 = static_cast<int>(std::ceil((r.y + r.height) * toTargetY));
        if (!scissor) glEnable(GL_SCISSOR_TEST);
        scissor = true;
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
      } else if (scissor) {
        glDisable(GL_SCISSOR_TEST);
        scissor = false;
      }
      // TextureFor runs before this bind and may bind a texture itself to upload it, so the bind
      // is repeated for each batch.
      glBindTexture(GL_TEXTURE_2D, gpu.TextureFor(batch.texture, stats.uploads));
      // The offset is in bytes: a batch starting at quad 3 skips 18 indices, or 72 bytes.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::size_t>(batch.firstQuad) * 6 *  // NOLINT
                                                   sizeof(std::uint32_t)));
      ++stats.drawCalls;
      stats.quads += static_cast<int>(batch.quadCount);
    }

    glBindVertexArray(0);
    // A clipped last batch leaves the test on, and it would also cut later draws and clears to its
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
  }
  // Pages drawn this frame carry the current frame number, so they are not released here.
  gpu.ReleaseIdlePages();
  return stats;
}

}  // namespace Engine
