#pragma once
// Sees every pointer the current event system takes, once a frame, just before it turns them into
// events: whatever fed them (the window, a bot, a replay). A recording listens here. One per runtime;
// without a listener it costs nothing.

#include <span>

#include "platform/core/runtime.h"
#include "platform/ui_events/pointer_input.h"

namespace Engine {

class PointerTap final : public RuntimeService {
 public:
  using Listener = void (*)(void* context, std::span<const PointerInput> pointers);

  // Of the current runtime, created on first use.
  static PointerTap& Get();

  void Listen(Listener listener, void* context) {
    _listener = listener;
    _context = context;
  }
  void Stop() { Listen(nullptr, nullptr); }
  void Notify(std::span<const PointerInput> pointers) const {
    if (_listener) _listener(_context, pointers);
  }

 private:
  Listener _listener = nullptr;
  void* _context = nullptr;
};

}  // namespace Engine
