#pragma once
// Pixels a canvas graphic samples: one or more pages of the same size, RGBA or a single coverage
// channel, owned by whoever holds the atlas. A renderer keeps its GPU copy by Id() and uploads again
// when PixelVersion() changes. Rows run from the first row of the image (v = 0) down.

#include <atomic>
#include <cstdint>
#include <span>

namespace Engine {

enum class UiPixelFormat : std::uint8_t {
  Rgba8,      // 4 bytes a pixel, straight alpha
  Coverage8,  // 1 byte a pixel: how much of the pixel the shape covers, drawn in the vertex colour
};

class UiTextureSource {
 public:
  // Unique for the life of the process, so a GPU copy never outlives its source unnoticed even when
  // a new source takes over the old one's address.
  std::uint64_t Id() const { return _id; }
  virtual UiPixelFormat PixelFormat() const = 0;
  virtual int PageCount() const = 0;
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  // PageWidth() x PageHeight() pixels, valid until the pixels change.
  virtual std::span<const std::uint8_t> PagePixels(int page) const = 0;
  // Changes whenever any page's pixels change.
  virtual std::uint64_t PixelVersion() const = 0;

 protected:
  UiTextureSource() : _id(NextId()) {}
  UiTextureSource(const UiTextureSource&) : _id(NextId()) {}
  UiTextureSource& operator=(const UiTextureSource&) { return *this; }
  ~UiTextureSource() = default;

 private:
  static std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
  std::uint64_t _id;
};

// What one quad samples: a page of a source, or plain white (null) so the vertex colour shows as is.
struct UiTexture {
  const UiTextureSource* source = nullptr;
  int page = 0;
};

}  // namespace Engine
