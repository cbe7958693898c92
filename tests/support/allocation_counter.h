// Counts the test program's heap allocations, for tests that check a steady state allocates
// nothing. Include it in ONE source file of a test program: it replaces operator new and delete.
//
//   long before = testsupport::Allocations();
//   RunFrames();
//   EXPECT_EQ(testsupport::Allocations() - before, 0);
//
// AddressSanitizer brings its own allocator, so the count is taken in plain builds only
// (CountsAllocations() is false there) unless the file defines
// BUSYROAD_COUNT_ALLOCATIONS_UNDER_ASAN before including this.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) && !defined(BUSYROAD_COUNT_ALLOCATIONS_UNDER_ASAN)
#define BUSYROAD_ALLOCATION_COUNTER 0
#else
#define BUSYROAD_ALLOCATION_COUNTER 1
#endif

namespace testsupport {

inline std::atomic<long> g_allocations{0};

// Allocations made by operator new (every form) since the program began.
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
inline constexpr bool CountsAllocations() { return BUSYROAD_ALLOCATION_COUNTER != 0; }

namespace detail {
// Out of line, so the compiler does not pair an inlined free with operator new.
[[gnu::noinline]] inline void Release(void* p) noexcept { std::free(p); }
}  // namespace detail

}  // namespace testsupport

#if BUSYROAD_ALLOCATION_COUNTER
void* operator new(std::size_t n) {
  testsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The library's temporary buffers (stable_sort) come from the nothrow form: it pairs with the
// deletes below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  testsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { testsupport::detail::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { testsupport::detail::Release(p); }
void operator delete(void* p) noexcept { testsupport::detail::Release(p); }
void operator delete[](void* p) noexcept { testsupport::detail::Release(p); }
void operator delete(void* p, std::size_t) noexcept { testsupport::detail::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { testsupport::detail::Release(p); }
#endif
