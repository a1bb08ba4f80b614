/*
 * Enters the UI component types in the type registry, together with the core types they build on.
 */
#include "platform/ui/ui_registration.h"

#include "platform/core/core_registration.h"
#include "platform/core/type_info.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

void RegisterPlatformUiTypes() {
  // Runs the core registration itself, so a caller needs only this one function.
  RegisterPlatformCoreTypes();
  TypeRegistry::Register<RectTransform>();
  TypeRegistry::Register<Canvas>();
  TypeRegistry::Register<CanvasScaler>();
  TypeRegistry::Register<Graphic>();
  TypeRegistry::Register<Image>();
  TypeRegistry::Register<CanvasGroup>();
  TypeRegistry::Register<RectMask>();
  TypeRegistry::Register<LayoutElement>();
  // Just the concrete groups are listed: LayoutGroup is abstract and LinearLayoutGroup has a
  // protected constructor, so neither is created on its own.
  TypeRegistry::Register<HorizontalLayoutGroup>();
  TypeRegistry::Register<VerticalLayoutGroup>();
  TypeRegistry::Register<GridLayoutGroup>();
  TypeRegistry::Register<ContentSizeFitter>();
}

}  // namespace Engine
