/*
 * Checks that the table of layer names keeps each name on one layer, refuses numbers outside 0 to
 * 31 and matches names exactly.
 */
#include "platform/reflection/layer_names.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(LayerNamesTest, NamesAreUniqueAndInRange) {
  LayerNames::Reset();
  EXPECT_EQ(0, LayerNames::Find("Default"));
  EXPECT_TRUE(LayerNames::Set(8, "Terrain"));
  EXPECT_TRUE(LayerNames::Set(8, "Terrain")) << "naming a layer again with its own name is fine";
  EXPECT_FALSE(LayerNames::Set(9, "Terrain")) << "two layers cannot share a name";
  // A refused Set changes nothing, so layer 9 still has no name.
  EXPECT_EQ("", LayerNames::NameOf(9));
  EXPECT_FALSE(LayerNames::Set(32, "Beyond"));
  EXPECT_FALSE(LayerNames::Set(-1, "Below"));
  EXPECT_EQ(8, LayerNames::Find("Terrain"));
  EXPECT_EQ(-1, LayerNames::Find("terrain")) << "names are compared exactly";
  EXPECT_EQ(-1, LayerNames::Find(""));
  EXPECT_EQ("", LayerNames::NameOf(40));
  // Renaming frees the old name.
  EXPECT_TRUE(LayerNames::Set(8, "Ground"));
  EXPECT_EQ(-1, LayerNames::Find("Terrain"));
  EXPECT_TRUE(LayerNames::Set(9, "Terrain"));
  LayerNames::Reset();
  // Reset drops the names that were set but leaves "Default" on layer 0.
  EXPECT_EQ(-1, LayerNames::Find("Ground"));
  EXPECT_EQ("Default", LayerNames::NameOf(0));
}

}  // namespace
}  // namespace Engine
