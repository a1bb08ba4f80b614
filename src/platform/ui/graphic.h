#pragma once
// Something drawn on a canvas: a rectangle with a colour that pointers can hit. Images derive from
// it, and so can any other drawn element (a text label, say):
//
//   class Label : public Engine::Graphic {
//     ENGINE_OBJECT(Label, "Engine.Label", Engine::Graphic)
//    protected:
//     void BuildMesh(Engine::UiMesh& mesh) const override;   // the glyph quads, in screen pixels
//     Engine::LayoutSizes Sizes() const override;            // the text's preferred size
//   };
//
// The geometry is built on the CPU and kept until it goes stale: when the rectangle was rebuilt,
// the colour changed, or the derived class called MarkGeometryDirty() for a change of its own.
// A graphic needs a RectTransform on its object (added at creation when missing).

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/ui/layout_source.h"
#include "platform/ui/ui_mesh.h"
#include "platform/ui/ui_texture.h"

namespace Engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour, public LayoutSource {
  ENGINE_OBJECT(Graphic, "Engine.Graphic", Behaviour)
 public:
  // Whether pointers can hit this graphic; off for decoration over interactive elements.
  bool raycastTarget = true;

  static void DeclareFields(Fields<Graphic>& f) {
    f.Add("color", &Graphic::_color);
    f.Add("raycastTarget", &Graphic::raycastTarget);
  }

  void OnCreate() override;

  Color GetColor() const { return _color; }
  void SetColor(Color color);
  RectTransform* GetRectTransform() const;
  // The nearest enabled canvas at or above this object.
  Canvas* GetCanvas() const;

  // The quads this graphic draws now, rebuilt first if stale.
  const UiMesh& Mesh() const;
  // Invalidates the geometry (for changes the base cannot see).
  void MarkGeometryDirty() { _geometryDirty = true; }
  // Changes each time the geometry is rebuilt.
  std::uint64_t GeometryVersion() const { return _geometryVersion; }

  // What quad i of Mesh() samples; plain white by default.
  virtual UiTexture QuadTexture(std::size_t quad) const { return {}; }

  // Whether a screen point inside the rectangle hits what is drawn (all of it, by default).
  virtual bool HitTest(Vector2 screenPoint) const { return true; }

  LayoutSizes Sizes() const override { return {}; }

 protected:
  // Fills the mesh (cleared beforehand); by default the whole rectangle in the colour.
  virtual void BuildMesh(UiMesh& mesh) const;

 private:
  Color _color{1.0f, 1.0f, 1.0f, 1.0f};
  mutable UiMesh _mesh;
  mutable bool _geometryDirty = true;
  mutable std::uint64_t _builtStamp = 0;
  mutable std::uint64_t _geometryVersion = 0;
};

}  // namespace Engine
