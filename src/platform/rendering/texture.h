#pragma once
// An image a material is painted with, imported from a ".png" file as 8-bit RGBA, top row first.

#include <cstdint>
#include <vector>

#include "platform/assets/asset.h"

namespace Engine {

class Texture : public Asset {
  ENGINE_OBJECT(Texture, "Engine.Texture", Asset)
 public:
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

}  // namespace Engine
