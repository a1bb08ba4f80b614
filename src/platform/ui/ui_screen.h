#pragma once
// The screen the canvases cover: its size in window pixels and its density. Headless runs and tests
// set it; the window sets it when it opens or resizes. One per runtime.

#include <cstdint>

#include "platform/core/runtime.h"
#include "platform/math/vector2.h"

namespace Engine {

class UiScreen final : public RuntimeService {
 public:
  // The density drag thresholds and similar pixel distances are authored for.
  static constexpr float kReferenceDpi = 96.0f;

  // Of the current runtime, created on first use (1920 x 1080 at the reference density).
  static UiScreen& Get();

  Vector2 Size() const { return _size; }
  float Dpi() const { return _dpi; }
  // Sizes below one pixel are raised to one, so layout never divides by zero.
  void SetSize(Vector2 size);
  void SetDpi(float dpi);
  // Changes whenever the size or the density changes.
  std::uint64_t Version() const { return _version; }

 private:
  Vector2 _size{1920.0f, 1080.0f};
  float _dpi = kReferenceDpi;
  std::uint64_t _version = 1;
};

}  // namespace Engine
