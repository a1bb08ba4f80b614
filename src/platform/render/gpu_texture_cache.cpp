/*
 * Keeps one OpenGL texture per texture instance id. The first Get for an id checks and uploads the
 * pixels; later calls return the stored name without looking at them again. The destructor deletes
 * the names and so needs the same context current.
 */
#include "platform/render/gpu_texture_cache.h"

#include <epoxy/gl.h>

#include "platform/rendering/texture.h"

namespace Engine {

GpuTextureCache::GpuTextureCache() = default;

GpuTextureCache::~GpuTextureCache() {
  for (auto& [id, name] : _names) {
    GLuint gl = name;
    glDeleteTextures(1, &gl);
  }
}

std::uint32_t GpuTextureCache::Get(const Texture& texture) {
  // The entry starts at 0 before the pixels are checked, so an id that fails the check keeps
  // answering 0.
  auto [it, added] = _names.try_emplace(texture.GetInstanceId(), 0u);
  if (!added) return it->second;
  const std::size_t expected = static_cast<std::size_t>(texture.width) * texture.height * 4;
  if (texture.width <= 0 || texture.height <= 0 || texture.pixels.size() != expected) return 0;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up top row first, so a texture coordinate's v of 0 is the image's top, as in glTF.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.pixels.data());
  // The minifying filter set next reads the smaller levels; without them the texture would be
  // incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  it->second = name;
  return name;
}

}  // namespace Engine
