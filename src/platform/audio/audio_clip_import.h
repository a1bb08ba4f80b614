#pragma once
// Audio clips from ".wav" and ".ogg" (Vorbis) files, decoded with libsndfile.

#include <memory>
#include <string>

#include "platform/assets/asset.h"

namespace Engine {

// Null, with the reason in error (the store names the file), for bytes that are not a sound of one
// or two channels.
std::unique_ptr<Asset> ImportAudioClip(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace Engine
