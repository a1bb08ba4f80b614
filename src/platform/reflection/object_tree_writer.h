#pragma once
// Writes scene objects in the scene file format (object_tree.h), fully expanded: template instances
// are written as plain objects. References to objects inside the written trees are written by path;
// others through context.addressOf, or as null.

#include <span>
#include <string>

#include "platform/reflection/field_writer.h"

namespace Engine {

class SceneObject;

std::string WriteObjectTree(std::span<const SceneObject* const> roots, int indent = 2,
                            const WriteContext& context = {});

}  // namespace Engine
