// The glTF library's code, compiled once, built on the system's image and JSON libraries.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
