/*
 * Places glyph rectangles left to right on the current shelf of the last page and copies pixels
 * into them. A region must come from Allocate before Write uses it.
 */
#include "platform/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace Engine {

GlyphAtlas::GlyphAtlas(int pageSize) : _pageSize(std::max(pageSize, 8)) {}

void GlyphAtlas::OpenPage() {
  _pages.emplace_back(static_cast<std::size_t>(_pageSize) * _pageSize, std::uint8_t{0});
  _shelfX = 0;
  _shelfY = 0;
  _shelfHeight = 0;
  ++_version;
}

bool GlyphAtlas::Allocate(int width, int height, AtlasRegion& region) {
  const int paddedWidth = width + 2 * kPadding;
  const int paddedHeight = height + 2 * kPadding;
  if (width < 0 || height < 0 || paddedWidth > _pageSize || paddedHeight > _pageSize) return false;
  if (_pages.empty()) OpenPage();
  // With a 512 page, a shelf filled to 500 and a padded width of 14, 514 passes the edge, so a new
  // shelf starts below the tallest glyph so far.
  if (_shelfX + paddedWidth > _pageSize) {
    _shelfY += _shelfHeight;
    _shelfX = 0;
    _shelfHeight = 0;
  }
  // Checked after the shelf change, which may have moved down too far; OpenPage then restarts at
  // the page's top-left corner.
  if (_shelfY + paddedHeight > _pageSize) OpenPage();
  region.page = PageCount() - 1;
  region.x = _shelfX + kPadding;
  region.y = _shelfY + kPadding;
  region.width = width;
  region.height = height;
  _shelfX += paddedWidth;
  _shelfHeight = std::max(_shelfHeight, paddedHeight);
  return true;
}

void GlyphAtlas::Write(const AtlasRegion& region, const std::uint8_t* pixels, int pitch) {
  if (region.width == 0 || region.height == 0) return;
  std::vector<std::uint8_t>& page = _pages[region.page];
  for (int row = 0; row < region.height; ++row)
    std::memcpy(&page[static_cast<std::size_t>(region.y + row) * _pageSize + region.x], pixels + row * pitch,
                static_cast<std::size_t>(region.width));
  ++_version;
}

}  // namespace Engine
