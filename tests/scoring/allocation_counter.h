// Counts the allocations made while a scope is open. It replaces the global
// operator new, so include it in exactly one source file of an executable.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace qv::test {

inline std::atomic<bool> Counting_Allocations{false};
inline std::atomic<long> Allocation_Count{0};

// Counts from construction until Stop (or destruction).
class Allocation_Scope {
  public:
    Allocation_Scope() {
        Allocation_Count = 0;
        Counting_Allocations = true;
    }
    ~Allocation_Scope() { Stop(); }
    long Stop() {
        Counting_Allocations = false;
        return Allocation_Count;
    }
};

} // namespace qv::test

void* operator new(std::size_t size) {
    if (qv::test::Counting_Allocations.load(std::memory_order_relaxed))
        qv::test::Allocation_Count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
