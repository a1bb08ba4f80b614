/*
 * Caches a drawn element's quads and rebuilds them on demand. Mesh() rebuilds through the virtual
 * BuildMesh() when the dirty flag is set or the rectangle's stamp differs from the one last built,
 * then advances the geometry version.
 */
#include "platform/ui/graphic.h"

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

void Graphic::OnCreate() {
  Behaviour::OnCreate();
  RectTransform::Of(*GetSceneObject());
}

void Graphic::SetColor(Color color) {
  // Setting the colour it already has keeps the cached mesh and its version.
  if (color.r == _color.r && color.g == _color.g && color.b == _color.b && color.a == _color.a) return;
  _color = color;
  _geometryDirty = true;
}

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(*GetSceneObject()); }

Canvas* Graphic::GetCanvas() const {
  for (Transform* t = GetTransform(); t != nullptr; t = t->GetParent()) {
    // A disabled canvas does not end the search; the walk goes on to the parents.
    if (auto* canvas = t->GetSceneObject()->GetComponent<Canvas>(); canvas != nullptr && canvas->IsEnabled())
      return canvas;
  }
  return nullptr;
}

const UiMesh& Graphic::Mesh() const {
  const std::uint64_t stamp = GetRectTransform()->Stamp();
  if (_geometryDirty || stamp != _builtStamp) {
    _mesh.Clear();
    BuildMesh(_mesh);
    _builtStamp = stamp;
    _geometryDirty = false;
    ++_geometryVersion;
  }
  return _mesh;
}

void Graphic::BuildMesh(UiMesh& mesh) const {
  const Rect world = GetRectTransform()->WorldRect();
  mesh.AddRect(world.Min(), world.Max(), Vector2::Zero, Vector2::One, _color);
}

}  // namespace Engine
