// A bounded lock-free queue for one producer thread and one consumer thread. Push and Pop never
// allocate or block; the storage is made once.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

template <typename T>
class SpscQueue {
  static_assert(std::is_trivially_copyable_v<T>, "queue items are copied across threads as bytes");

 public:
  // capacity is rounded up to a power of two.
  explicit SpscQueue(size_t capacity) {
    size_t n = 2;
    while (n < capacity) n <<= 1;
    mask_ = n - 1;
    items_ = std::make_unique<T[]>(n);
  }

  size_t Capacity() const { return mask_ + 1; }

  // Producer side. False when the queue is full (the item is not queued).
  bool Push(const T& item) {
    size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) > mask_) return false;
    items_[tail & mask_] = item;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer side. False when the queue is empty.
  bool Pop(T& out) {
    size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    out = items_[head & mask_];
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  // Either side; a snapshot.
  size_t Size() const { return tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire); }

 private:
  std::unique_ptr<T[]> items_;
  size_t mask_ = 0;
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace platform
