#pragma once
// A first-in first-out queue on one growing buffer: once it has held its largest number of entries,
// pushing and popping allocate nothing.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Tellwick::Kit::Core::detail {

template <class T>
class RingQueue {
 public:
  bool Empty() const { return _count == 0; }
  std::size_t Size() const { return _count; }
  std::size_t Capacity() const { return _items.size(); }

  void Push(T value) {
    if (_count == _items.size()) Grow();
    _items[(_head + _count) % _items.size()] = std::move(value);
    ++_count;
  }
  // The oldest entry; the queue must not be empty.
  const T& Front() const { return _items[_head]; }
  T Pop() {
    T value = std::move(_items[_head]);
    _head = (_head + 1) % _items.size();
    --_count;
    return value;
  }
  // The entry index places after the oldest.
  const T& At(std::size_t index) const { return _items[(_head + index) % _items.size()]; }
  // Removes every entry equal to value, keeping the order of the rest; returns how many.
  std::size_t RemoveAll(const T& value) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _count; ++i) {
      T& entry = _items[(_head + i) % _items.size()];
      if (entry == value) continue;
      if (kept != i) _items[(_head + kept) % _items.size()] = std::move(entry);
      ++kept;
    }
    const std::size_t removed = _count - kept;
    _count = kept;
    return removed;
  }
  void Clear() {
    _head = 0;
    _count = 0;
  }

 private:
  void Grow() {
    std::vector<T> grown(std::max<std::size_t>(8, _items.size() * 2));
    for (std::size_t i = 0; i < _count; ++i) grown[i] = std::move(_items[(_head + i) % _items.size()]);
    _items = std::move(grown);
    _head = 0;
  }

  std::vector<T> _items;
  std::size_t _head = 0;
  std::size_t _count = 0;
};

}  // namespace Tellwick::Kit::Core::detail
