#include "platform/ui/ui_registration.h"

#include "platform/core/core_registration.h"
#include "platform/core/type_info.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

void RegisterPlatformUiTypes() {
  RegisterPlatformCoreTypes();
  TypeRegistry::Register<RectTransform>();
  TypeRegistry::Register<Canvas>();
  TypeRegistry::Register<CanvasScaler>();
  TypeRegistry::Register<Graphic>();
}

}  // namespace Engine
