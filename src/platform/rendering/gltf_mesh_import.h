#pragma once
// Meshes from glTF 2.0 binary files (".glb"): every triangle primitive of the default scene's node
// hierarchy, depth first in file order, becomes one submesh with its node's world transform baked in.
// Positions, normals (smooth ones computed when the file has none), COLOR_0, TEXCOORD_0 and indices
// are read, and for a skinned mesh JOINTS_0, WEIGHTS_0 and its one skin's joints and inverse bind
// matrices (its primitives stay in the skin's bind space); every offset, length and index is checked against
// what the file holds. The file's right-handed frame is mirrored in x into the engine's left-handed one, so
// +y stays up and +z forward.

#include <memory>
#include <string>

#include "platform/assets/asset.h"

namespace Engine {

std::unique_ptr<Asset> ImportGlbMesh(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace Engine
