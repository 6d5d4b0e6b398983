#pragma once
// Move records are created by the thousand per computer move and die just as fast. They come from small
// per-thread free lists instead of the general heap; a record may be released on any thread. Sanitizer
// builds use the heap directly so that use-after-free stays visible.
#include <cstddef>
#include <memory>
#include <utility>

namespace rules::detail {

void* poolAllocate(std::size_t bytes);
void poolDeallocate(void* block, std::size_t bytes) noexcept;

template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(poolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { poolDeallocate(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace rules::detail

namespace rules {

// make_shared for move records, from the pool.
template <typename T, typename... Args>
std::shared_ptr<T> makeRecord(Args&&... args) {
    return std::allocate_shared<T>(detail::PoolAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace rules
