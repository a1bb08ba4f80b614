#pragma once
// Where the local stand-ins of the outside services deliver their callbacks: on the main thread,
// once a frame before the per-frame step, after a delay of unscaled time (the outside world does not
// slow down with the game).

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

class ServiceQueue {
 public:
  // Runs action in the first frame at least delay seconds of unscaled time from now; actions due in
  // the same frame run in the order of their due times, then in the order they were posted.
  void Post(float delay, std::function<void()> action);
  // Runs what is due at now. Actions posted while it runs wait for a later call.
  void RunDue(double now);
  double Now() const { return _now; }
  bool Empty() const { return _items.empty(); }

 private:
  struct Item {
    double due;
    std::uint64_t sequence;
    std::function<void()> action;
  };
  std::vector<Item> _items;
  std::vector<Item> _running;
  std::uint64_t _nextSequence = 0;
  double _now = 0.0;
};

}  // namespace Engine
