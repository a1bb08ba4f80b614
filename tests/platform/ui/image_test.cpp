/*
 * Checks the mesh an Image builds for sliced, filled and aspect-preserving drawing, and how it
 * finds its sprites. The tests lay a 200 x 200 image on the fixture's screen, change it through
 * its setters and read Mesh() again, judging the result by vertex positions, UVs, covered area or
 * vertex centroid. Vertices come in fours, one group per quad; where a test indexes them, vertex 0
 * is the quad's bottom-left corner and vertex 2 the opposite one. The sprite resolver is static
 * state of Image shared between tests, so a test that installs one sets it back to null at its
 * end.
 */
#include "platform/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace Engine {
namespace {

// Area covered by the mesh's quads (each split into two triangles).
float MeshArea(const UiMesh& mesh) {
  const auto& v = mesh.Vertices();
  // Half the cross product of two edges. The absolute value makes winding irrelevant: (100, 100),
  // (300, 100), (300, 300) gives 200 x 200 / 2 = 20000 in either direction.
  auto triangle = [](Vector2 a, Vector2 b, Vector2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  };
  float area = 0.0f;
  // An empty mesh gives 0, since i + 3 < size() involves no unsigned subtraction that could wrap.
  // Overlapping quads are counted twice, so an overlap shows up as too large an area.
  for (std::size_t i = 0; i + 3 < v.size(); i += 4)
    area += triangle(v[i].position, v[i + 1].position, v[i + 2].position) +
            triangle(v[i].position, v[i + 2].position, v[i + 3].position);
  return area;
}

// Plain average of the vertices, not weighted by area: a corner shared by two quads counts twice
// and a collapsed quad still pulls on the result. An empty mesh skips the division by zero.
Vector2 MeshCentroid(const UiMesh& mesh) {
  Vector2 sum;
  for (const UiVertex& vertex : mesh.Vertices()) sum += vertex.position;
  return mesh.Vertices().empty() ? sum : sum / static_cast<float>(mesh.Vertices().size());
}

class ImageTest : public UiFixture {
 protected:
  // A 200 x 200 image with its bottom-left corner at (100, 100).
  Image* MakeImage() {
    RectTransform* rect = Box("image", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    return rect->GetSceneObject()->AddComponent<Image>();
  }
};

ImageSprite Panel() {
  ImageSprite sprite;
  sprite.name = "panel";
  sprite.size = {40, 40};
  sprite.border = {10, 10, 10, 10};
  sprite.uv = {0.5f, 0.5f, 1.0f, 1.0f};
  return sprite;
}

// Nine quads form a 3 x 3 grid whose fifth quad, vertices 16 to 19, is the centre. The total area
// must still equal the rectangle's, so the slices leave no gap.
TEST_F(ImageTest, SlicedKeepsCornersAndStretchesTheRest) {
  Image* image = MakeImage();
  image->SetSprite(Panel());
  image->SetType(ImageType::Sliced);
  const UiMesh& mesh = image->Mesh();
  ASSERT_EQ(9u, mesh.QuadCount());
  // Bottom-left corner: 10 x 10 pixels with a quarter of the sprite's UV span on each side.
  const auto& v = mesh.Vertices();
  EXPECT_EQ((Vector2{100, 100}), v[0].position);
  EXPECT_EQ((Vector2{110, 110}), v[2].position);
  EXPECT_EQ((Vector2{0.5f, 0.5f}), v[0].uv);
  EXPECT_EQ((Vector2{0.625f, 0.625f}), v[2].uv);
  // Centre: the inner 180 x 180.
  EXPECT_EQ((Vector2{110, 110}), v[16].position);
  EXPECT_EQ((Vector2{290, 290}), v[18].position);
  EXPECT_NEAR(200.0f * 200.0f, MeshArea(mesh), 1e-2f);

  image->SetFillCenter(false);
  EXPECT_EQ(8u, image->Mesh().QuadCount());
  EXPECT_NEAR(200.0f * 200.0f - 180.0f * 180.0f, MeshArea(image->Mesh()), 1e-2f);

  // Borders wider than the rectangle shrink in proportion: 16 wide gives corners 8 wide and no middle
  // column, so two columns of three remain.
  image->GetRectTransform()->SetSizeDelta({16, 200});
  const UiMesh& narrow = image->Mesh();
  // The borders want 10 + 10 = 20 across 16, so they scale by 16 / 20 = 0.8 to 8 each. The height
  // of 200 has room, so the vertical border stays 10 and the first corner ends at (108, 110).
  EXPECT_EQ(6u, narrow.QuadCount());
  EXPECT_EQ((Vector2{108, 110}), narrow.Vertices()[2].position);
}

struct FillCase {
  FillMethod method;
  // Its meaning depends on the method: in the table below 0 and 1 are left and right for
  // Horizontal, bottom and top for Vertical, while Radial360 starts at the bottom for 0 and at the
  // top for 2.
  int origin;
  bool clockwise;
  float amount;
  float expectedArea;    // of the 200 x 200 rectangle
  Vector2 insideFilled;  // a point the filled part's vertex centroid falls near
  // Radial cases need 30 to 50 pixels because the vertex average depends on how the wedge is cut
  // into quads; straight fills are a plain rectangle and get 1.
  float centroidTolerance;
};

// Radial areas at whole eighths of the square are the same fraction of it; other angles are
// triangles cut by tan (22.5 degrees from the bottom: half of 100 x 100 tan 22.5 degrees).
const FillCase kFillCases[] = {
    {FillMethod::Horizontal, 0, true, 0.25f, 10000, {125, 200}, 1},
    {FillMethod::Horizontal, 1, true, 0.25f, 10000, {275, 200}, 1},
    {FillMethod::Vertical, 0, true, 0.5f, 20000, {200, 150}, 1},
    {FillMethod::Vertical, 1, true, 0.1f, 4000, {200, 290}, 1},
    {FillMethod::Radial360, 0, true, 0.25f, 10000, {150, 150}, 30},
    {FillMethod::Radial360, 0, false, 0.25f, 10000, {250, 150}, 30},
    {FillMethod::Radial360, 2, true, 0.5f, 20000, {250, 200}, 40},
    {FillMethod::Radial360, 0, true, 1.0f, 40000, {200, 200}, 40},
    {FillMethod::Radial360, 0, true, 0.0625f, 100.0f * 100.0f * 0.41421356f * 0.5f, {180, 130}, 30},
    {FillMethod::Radial180, 0, true, 0.5f, 20000, {150, 200}, 40},
    {FillMethod::Radial90, 0, true, 0.5f, 20000, {170, 230}, 40},
    {FillMethod::Radial90, 2, false, 1.0f, 40000, {200, 200}, 50},
};

class ImageFillTest : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

// No sprite is set, so the UVs must run from 0 to 1 over the whole rectangle. Area alone can't
// tell which side was filled; the centroid settles that, for example (150, 150) against (250, 150)
// for a clockwise and a counter-clockwise quarter from the bottom.
TEST_P(ImageFillTest, CoversTheFilledShare) {
  const FillCase& c = GetParam();
  Image* image = MakeImage();
  image->SetType(ImageType::Filled);
  image->SetFillMethod(c.method);
  image->SetFillOrigin(c.origin);
  image->SetFillClockwise(c.clockwise);
  image->SetFillAmount(c.amount);
  const UiMesh& mesh = image->Mesh();
  EXPECT_NEAR(c.expectedArea, MeshArea(mesh), 1.0f);
  const Vector2 centroid = MeshCentroid(mesh);
  EXPECT_NEAR(c.insideFilled.x, centroid.x, c.centroidTolerance);
  EXPECT_NEAR(c.insideFilled.y, centroid.y, c.centroidTolerance);
  for (const UiVertex& vertex : mesh.Vertices()) {
    EXPECT_TRUE(vertex.position.x >= 100 - 1e-3f && vertex.position.x <= 300 + 1e-3f);
    EXPECT_TRUE(vertex.position.y >= 100 - 1e-3f && vertex.position.y <= 300 + 1e-3f);
    // UVs follow positions across the whole sprite.
    EXPECT_NEAR((vertex.position.x - 100) / 200, vertex.uv.x, 1e-4f);
    // A partial fill must crop the picture, not squeeze it: a quarter filled from the left ends at
    // x = 150, where u is 0.25.
    EXPECT_NEAR((vertex.position.y - 100) / 200, vertex.uv.y, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, ImageFillTest, ::testing::ValuesIn(kFillCases));

// Mesh() is called before each reading of GeometryVersion() so that pending changes are already
// built. Frames and setting the fill amount to the value it already has must leave the version
// alone; a real change must raise it by exactly one.
TEST_F(ImageTest, GeometryIsKeptUntilSomethingItShowsChanges) {
  Image* image = MakeImage();
  image->SetType(ImageType::Filled);
  image->SetFillMethod(FillMethod::Horizontal);
  image->Mesh();
  const std::uint64_t built = image->GeometryVersion();
  runtime.RunFrames(2);
  image->SetFillAmount(1.0f);
  image->Mesh();
  EXPECT_EQ(built, image->GeometryVersion());
  image->SetFillAmount(0.5f);
  image->Mesh();
  EXPECT_EQ(built + 1, image->GeometryVersion());
  image->SetColor({1, 0, 0, 1});
  EXPECT_EQ((Color{1, 0, 0, 1}).r, image->Mesh().Vertices()[0].color.r);
  image->GetRectTransform()->SetAnchoredPosition({0, 0});
  // Vertices hold placed positions, not local ones, so moving the rectangle has to show up in the
  // mesh as well.
  EXPECT_EQ((Vector2{0, 0}), image->Mesh().Vertices()[0].position);
  image->SetFillAmount(0.0f);
  EXPECT_EQ(0u, image->Mesh().QuadCount());
}

// The image type stays at its default, which here gives a quad over the whole fitted area, so
// vertex 2 is its top-right corner despite the sprite's borders.
TEST_F(ImageTest, PreserveAspectFitsTheSpriteAroundThePivot) {
  Image* image = MakeImage();
  ImageSprite wide = Panel();
  wide.size = {80, 40};
  image->SetSprite(wide);
  image->SetPreserveAspect(true);
  // 200 x 200 at a 2:1 sprite: 200 x 100, placed by the bottom-left pivot.
  EXPECT_EQ((Vector2{100, 100}), image->Mesh().Vertices()[0].position);
  EXPECT_EQ((Vector2{300, 200}), image->Mesh().Vertices()[2].position);
  image->GetRectTransform()->SetPivot({0.5f, 0.5f});
  image->GetRectTransform()->SetAnchoredPosition({200, 200});
  // The rectangle again spans 100 to 300, but the centred pivot now splits the spare 100 pixels of
  // height evenly: 50 below, so the bottom is at 150.
  EXPECT_EQ((Vector2{100, 150}), image->Mesh().Vertices()[0].position);
  EXPECT_EQ((Vector2{80, 40}), image->Sizes().preferred);
}

TEST_F(ImageTest, SpritesAreFoundThroughTheInstalledResolver) {
  Image::SetSpriteResolver([](std::string_view atlas, std::string_view name, ImageSprite& sprite) {
    if (atlas != "ui/atlas" || name != "panel") return false;
    sprite.size = {40, 40};
    sprite.uv = {0, 0, 0.25f, 0.25f};
    return true;
  });
  Image* image = MakeImage();
  // The resolver fills in size and UVs but no name, yet the sprite must report "panel" afterwards,
  // so the name comes from the SetSprite call.
  EXPECT_TRUE(image->SetSprite("ui/atlas", "panel"));
  EXPECT_EQ((Vector2{0.25f, 0.25f}), image->Mesh().Vertices()[2].uv);
  EXPECT_FALSE(image->SetSprite("ui/atlas", "missing"));
  EXPECT_EQ("panel", image->Sprite().name) << "an unknown sprite leaves the current one";
  Image::SetSpriteResolver(nullptr);
  EXPECT_FALSE(image->SetSprite("ui/atlas", "panel"));
}

TEST_F(ImageTest, AnAuthoredSpriteKeepsItsRectanglesAndFindsItsAtlasPixelsOnce) {
  struct Pixels final : UiTextureSource {
    UiPixelFormat PixelFormat() const override { return UiPixelFormat::Rgba8; }
    int PageCount() const override { return 1; }
    int PageWidth() const override { return 1; }
    int PageHeight() const override { return 1; }
    std::span<const std::uint8_t> PagePixels(int) const override { return {}; }
    std::uint64_t PixelVersion() const override { return 0; }
  };
  // Static so that the captureless resolver below can reach both, and so that the texture outlives
  // any use of the resolver.
  static Pixels atlasPixels;
  static int lookups = 0;
  lookups = 0;
  Image::SetSpriteResolver([](std::string_view atlas, std::string_view, ImageSprite& sprite) {
    ++lookups;
    if (atlas != "ui/atlas") return false;
    // A size that differs from the authored 40 x 20, to show that a late lookup supplies the
    // texture without overwriting the authored rectangle.
    sprite.size = {99, 99};
    sprite.texture = &atlasPixels;
    return true;
  });
  struct Case {
    const char* atlas;
    const char* name;
    const UiTextureSource* expected;
    int lookups;
  };
  const Case cases[] = {
      {"ui/atlas", "panel", &atlasPixels, 1}, {"ui/other", "panel", nullptr, 1}, {"", "", nullptr, 0}};
  Image* image = MakeImage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atlas);
    lookups = 0;
    ImageSprite authored;
    authored.atlas = c.atlas;
    authored.name = c.name;
    authored.size = {40, 20};
    image->SetSprite(authored);
    // Asking three times must cost one lookup, whether it succeeds or fails: "ui/other" is refused
    // by the resolver, and that miss is remembered too.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(image->QuadTexture(0).source, c.expected);
    EXPECT_EQ(lookups, c.lookups);
    EXPECT_EQ((Vector2{40, 20}), image->Sprite().size);
  }
  Image::SetSpriteResolver(nullptr);
}

}  // namespace
}  // namespace Engine
