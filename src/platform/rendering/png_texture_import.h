#pragma once
// Textures from PNG files, decoded to 8-bit RGBA whatever the file's own channels.

#include <memory>
#include <string>

#include "platform/assets/asset.h"

namespace Engine {

std::unique_ptr<Asset> ImportPngTexture(const std::string& path, const std::string& bytes,
                                        std::string& error);

}  // namespace Engine
