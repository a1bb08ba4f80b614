#pragma once
// The enabled canvases of the running game, in the order they draw and take pointers, and the
// once-a-frame layout pass (after every update, before anything draws). One per runtime.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/runtime.h"

namespace Engine {

class Canvas;

class UiSystem final : public RuntimeService {
 public:
  // Runs after the camera system among the render systems, before any drawing.
  static constexpr int kLayoutOrder = -900;

  UiSystem();
  ~UiSystem() override;

  static UiSystem& Get();
  static UiSystem* Find();

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Canvases that sort on their own, lowest sort order first (the last one is on top).
  const std::vector<Canvas*>& SortedCanvases();
  // Places every layout-driven rectangle of every canvas; runs once a frame by itself.
  void UpdateLayout();

 private:
  class LayoutSystem;
  std::vector<Canvas*> _canvases;
  std::vector<Canvas*> _sorted;
  std::uint64_t _enableSequence = 0;
  std::unique_ptr<LayoutSystem> _layoutSystem;
};

}  // namespace Engine
