#include "platform/services/service_queue.h"

#include <algorithm>

namespace Engine {

void ServiceQueue::Post(float delay, std::function<void()> action) {
  _items.push_back({_now + std::max(0.0f, delay), _nextSequence++, std::move(action)});
}

void ServiceQueue::RunDue(double now) {
  _now = now;
  if (_items.empty()) return;
  auto notDue =
      std::stable_partition(_items.begin(), _items.end(), [now](const Item& i) { return i.due <= now; });
  if (notDue == _items.begin()) return;
  _running.clear();
  std::move(_items.begin(), notDue, std::back_inserter(_running));
  _items.erase(_items.begin(), notDue);
  std::sort(_running.begin(), _running.end(), [](const Item& a, const Item& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  // Moved out first: an action may post again, which would move the list under us.
  std::vector<Item> running = std::move(_running);
  for (Item& item : running) item.action();
  running.clear();
  _running = std::move(running);
}

}  // namespace Engine
