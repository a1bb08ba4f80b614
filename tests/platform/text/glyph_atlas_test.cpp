/*
 * Exercises GlyphAtlas on 32 x 32 pages: packing with padding, spilling to further pages, refusing
 * oversized bitmaps and copying pixels. Allocate reports a place through the region it fills, and
 * that region then tells Write where to copy and the test where to look in the page.
 */
#include "platform/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::AtlasRegion;
using Engine::GlyphAtlas;

// Extents are half-open, so regions that only touch do not overlap.
bool Overlap(const AtlasRegion& a, const AtlasRegion& b) {
  return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

TEST(GlyphAtlas, PacksWithoutOverlapAndOpensPagesWhenFull) {
  GlyphAtlas atlas(32);
  std::vector<AtlasRegion> regions;
  // 6 x 6 with padding is 8 x 8: sixteen to a page, so forty need three pages.
  for (int i = 0; i < 40; ++i) {
    AtlasRegion region;
    ASSERT_TRUE(atlas.Allocate(6, 6, region)) << i;
    EXPECT_GE(region.x, GlyphAtlas::kPadding);
    EXPECT_GE(region.y, GlyphAtlas::kPadding);
    EXPECT_LE(region.x + region.width + GlyphAtlas::kPadding, 32);
    EXPECT_LE(region.y + region.height + GlyphAtlas::kPadding, 32);
    for (const AtlasRegion& other : regions) EXPECT_FALSE(Overlap(region, other)) << i;
    regions.push_back(region);
  }
  EXPECT_EQ(atlas.PageCount(), 3);
  EXPECT_EQ(regions[15].page, 0);
  // Index 15 is the sixteenth region and still fits on page 0; the next one opens page 1.
  EXPECT_EQ(regions[16].page, 1);
}

TEST(GlyphAtlas, RejectsBitmapsLargerThanAPage) {
  GlyphAtlas atlas(32);
  AtlasRegion region;
  // Padding of 1 on both sides counts: 31 + 2 = 33 exceeds 32, while 30 + 2 fits exactly.
  EXPECT_FALSE(atlas.Allocate(31, 4, region));
  EXPECT_FALSE(atlas.Allocate(4, 31, region));
  EXPECT_TRUE(atlas.Allocate(30, 30, region));
}

TEST(GlyphAtlas, VersionChangesWithThePixels) {
  GlyphAtlas atlas(32);
  AtlasRegion region;
  ASSERT_TRUE(atlas.Allocate(2, 2, region));
  const auto afterAllocate = atlas.Version();
  const std::uint8_t pixels[] = {1, 2, 0, 0, 3, 4};  // pitch 3: the third byte of each row is not copied
  atlas.Write(region, pixels, 3);
  EXPECT_GT(atlas.Version(), afterAllocate);
  const auto page = atlas.Page(region.page);
  // Pages are row-major with 32 bytes per row. The second source row starts at index 3, so it
  // supplies 0 and 3.
  EXPECT_EQ(page[region.y * 32 + region.x], 1);
  EXPECT_EQ(page[region.y * 32 + region.x + 1], 2);
  EXPECT_EQ(page[(region.y + 1) * 32 + region.x], 0);
  EXPECT_EQ(page[(region.y + 1) * 32 + region.x + 1], 3);
  EXPECT_EQ(page[region.y * 32 + region.x + 2], 0);
}

}  // namespace
