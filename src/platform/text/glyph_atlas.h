#pragma once
// Glyph bitmaps packed into square single-channel pages on shelves (rows as tall as their tallest
// glyph). A full page is never repacked: a new page opens, so the rectangles handed out stay valid.
// The version changes whenever any page's pixels change, which tells a renderer to upload again.

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

struct AtlasRegion {
  int page = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kDefaultPageSize = 512;
  // One pixel of empty space around each glyph keeps bilinear sampling from bleeding into neighbours.
  static constexpr int kPadding = 1;

  explicit GlyphAtlas(int pageSize = kDefaultPageSize);

  // Reserves width x height pixels, opening a page when the current one is full. False for a bitmap
  // larger than a page.
  bool Allocate(int width, int height, AtlasRegion& region);
  // Copies rows of width bytes (pitch bytes apart) into a region Allocate handed out.
  void Write(const AtlasRegion& region, const std::uint8_t* pixels, int pitch);

  int PageSize() const { return _pageSize; }
  int PageCount() const { return static_cast<int>(_pages.size()); }
  // Row-major, PageSize() x PageSize() coverage values.
  std::span<const std::uint8_t> Page(int page) const { return _pages[page]; }
  std::uint64_t Version() const { return _version; }

 private:
  void OpenPage();

  int _pageSize;
  std::vector<std::vector<std::uint8_t>> _pages;
  int _shelfX = 0;
  int _shelfY = 0;
  int _shelfHeight = 0;
  std::uint64_t _version = 0;
};

}  // namespace Engine
