#pragma once
// Textures uploaded to the current OpenGL context, once each, kept until the cache goes. Needs the
// context that was current when the first texture was uploaded.

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Engine {

class Texture;

class GpuTextureCache {
 public:
  GpuTextureCache();
  ~GpuTextureCache();
  GpuTextureCache(const GpuTextureCache&) = delete;
  GpuTextureCache& operator=(const GpuTextureCache&) = delete;

  // The OpenGL name of texture's copy, uploaded now when it has none; 0 for an empty texture.
  std::uint32_t Get(const Texture& texture);

 private:
  std::unordered_map<std::int64_t, std::uint32_t> _names;  // by instance id
};

}  // namespace Engine
