#include "platform/services/service_queue.h"

#include <algorithm>

namespace Engine {

void ServiceQueue::Post(float delay, std::function<void()> action) {
  _items.push_back({_now + std::max(0.0f, delay), _nextSequence++, std::move(action)});
}

void ServiceQueue::RunDue(double now) {
  _now = now;
  // Most frames nothing is due: answer that without the partition, which may take a buffer.
  if (std::none_of(_items.begin(), _items.end(), [now](const Item& i) { return i.due <= now; })) return;
  auto notDue =
      std::stable_partition(_items.begin(), _items.end(), [now](const Item& i) { return i.due <= now; });
  _running.clear();
  std::move(_items.begin(), notDue, std::back_inserter(_running));
  _items.erase(_items.begin(), notDue);
  std::sort(_running.begin(), _running.end(), [](const Item& a, const Item& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  // What an action posts goes to _items, so it waits for a later call.
  for (Item& item : _running) item.action();
  _running.clear();
}

}  // namespace Engine
