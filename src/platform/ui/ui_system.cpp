#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/layout_pass.h"

namespace Engine {

class UiSystem::LayoutSystem final : public EngineSystem {
 public:
  explicit LayoutSystem(UiSystem& owner) : _owner(owner) {}
  int Order() const override { return kLayoutOrder; }
  void OnRender() override { _owner.UpdateLayout(); }

 private:
  UiSystem& _owner;
};

UiSystem::UiSystem() : _layoutSystem(std::make_unique<LayoutSystem>(*this)) {
  // Room for a game's screens, so enabling one during a race does not allocate.
  _canvases.reserve(16);
  _sorted.reserve(16);
  Runtime::Current().AddSystem(_layoutSystem.get());
}

UiSystem::~UiSystem() {
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->RemoveSystem(_layoutSystem.get());
}

UiSystem& UiSystem::Get() { return Runtime::Current().Service<UiSystem>(); }

UiSystem* UiSystem::Find() {
  Runtime* runtime = Runtime::TryCurrent();
  return runtime != nullptr ? runtime->FindService<UiSystem>() : nullptr;
}

void UiSystem::Add(Canvas& canvas) {
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) != _canvases.end()) return;
  canvas._enableSequence = ++_enableSequence;
  _canvases.push_back(&canvas);
}

void UiSystem::Remove(Canvas& canvas) {
  std::erase(_canvases, &canvas);
  std::erase(_sorted, &canvas);
}

const std::vector<Canvas*>& UiSystem::SortedCanvases() {
  // Sort orders are plain fields that may change any frame, so the order is taken afresh; an
  // insertion sort keeps equal orders stable without the buffer a stable sort may allocate.
  _sorted.clear();
  for (Canvas* canvas : _canvases)
    if (canvas->SortsOnItsOwn()) _sorted.push_back(canvas);
  for (std::size_t i = 1; i < _sorted.size(); ++i) {
    Canvas* moving = _sorted[i];
    const std::int32_t order = moving->EffectiveSortOrder();
    std::size_t j = i;
    for (; j > 0; --j) {
      const Canvas* before = _sorted[j - 1];
      const std::int32_t beforeOrder = before->EffectiveSortOrder();
      if (beforeOrder < order ||
          (beforeOrder == order && before->EnableSequence() < moving->EnableSequence()))
        break;
      _sorted[j] = _sorted[j - 1];
    }
    _sorted[j] = moving;
  }
  return _sorted;
}

void UiSystem::UpdateLayout() {
  // A nested canvas is laid out with the tree it sits in, whatever its sort order.
  for (Canvas* canvas : _canvases)
    if (canvas->IsRootCanvas()) LayoutPass::Run(*canvas);
}

}  // namespace Engine
