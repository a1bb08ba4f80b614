/*
 * Writes a 64 x 32 atlas image and its JSON description into a temporary asset folder, then has an
 * Image look up a sprite by atlas address and name and checks the size, border and texture
 * coordinates it received.
 */
#include "platform/sprites/image_sprites.h"

#include <gtest/gtest.h>

#include <string>

#include "asset_folder.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "text_fixture.h"

namespace {

using ImageSpritesTest = TextTests::AssetFolderTest;

TEST_F(ImageSpritesTest, ImagesFindTheirSpritesInAtlasesByAddress) {
  Write("ui/atlas.png", TextTests::SolidPng(64, 32));
  Write("ui/atlas.json",
        std::string(R"({ "fields": { "image": "ui/atlas.png", "sprites": [)"
                    R"({ "name": "panel", "rect": [16, 8, 32, 16], "border": [4, 5, 6, 7] }] } })"));
  auto* image = Engine::SceneObject::Create("Image")->AddComponent<Engine::Image>();
  ASSERT_TRUE(image->SetSprite("ui/atlas.json", "panel"));
  const Engine::ImageSprite& sprite = image->Sprite();
  EXPECT_EQ(sprite.size, Engine::Vector2(32, 16));
  EXPECT_EQ(sprite.border, Engine::Vector4(4, 5, 6, 7));
  // Bottom-left corner first: rows 8..24 of 32, the bottom one (24) is the larger v.
  EXPECT_FLOAT_EQ(sprite.uv.x, 0.25f);
  // In full, x = 16/64, y = 24/32, z = 48/64 and w = 8/32.
  EXPECT_FLOAT_EQ(sprite.uv.y, 0.75f);
  EXPECT_FLOAT_EQ(sprite.uv.z, 0.75f);
  EXPECT_FLOAT_EQ(sprite.uv.w, 0.25f);
  EXPECT_FALSE(image->SetSprite("ui/atlas.json", "missing"));
  EXPECT_FALSE(image->SetSprite("ui/nothing.json", "panel"));
  // A missing name and a missing atlas both return false and leave the earlier sprite in place.
  EXPECT_EQ(image->Sprite().name, "panel");
}

}  // namespace
