/*
 * Looks the label up lazily; a failed lookup is not remembered, so the next call searches again.
 */
#include "kit/ui/text/text_extension.h"

#include "platform/core/scene_object.h"

namespace Tellwick::Kit::Ui {

Engine::RichTextLabel* TextExtension::_Text() {
  if (!_text) _text = GetSceneObject()->GetComponent<Engine::RichTextLabel>();
  return _text.Get();
}

}  // namespace Tellwick::Kit::Ui
