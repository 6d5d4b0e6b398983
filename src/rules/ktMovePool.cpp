#include "rules/ktMovePool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RULES_POOL_DISABLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RULES_POOL_DISABLED 1
#endif
#endif

namespace rules::detail {

#ifndef RULES_POOL_DISABLED
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 8;             // blocks up to 128 bytes
constexpr std::size_t kMaxFreePerClass = 4096;  // beyond this, blocks go back to the heap

struct FreeBlock {
    FreeBlock* next;
};

// Every block is an ordinary heap block of its class size, so any thread's list may take it and the
// heap may take it back.
struct ThreadPool {
    FreeBlock* head[kClasses] = {};
    std::size_t count[kClasses] = {};
    ~ThreadPool() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (head[c]) {
                FreeBlock* b = head[c];
                head[c] = b->next;
                ::operator delete(b);
            }
        }
    }
};

thread_local ThreadPool tPool;

std::size_t classOf(std::size_t bytes) {
    return (bytes + kGranule - 1) / kGranule - 1;
}

}  // namespace
#endif

void* poolAllocate(std::size_t bytes) {
#ifndef RULES_POOL_DISABLED
    const std::size_t c = classOf(bytes);
    if (c < kClasses) {
        if (FreeBlock* b = tPool.head[c]) {
            tPool.head[c] = b->next;
            --tPool.count[c];
            return b;
        }
        return ::operator new((c + 1) * kGranule);
    }
#endif
    return ::operator new(bytes);
}

void poolDeallocate(void* block, std::size_t bytes) noexcept {
#ifndef RULES_POOL_DISABLED
    const std::size_t c = classOf(bytes);
    if (c < kClasses && tPool.count[c] < kMaxFreePerClass) {
        auto* b = static_cast<FreeBlock*>(block);
        b->next = tPool.head[c];
        tPool.head[c] = b;
        ++tPool.count[c];
        return;
    }
#else
    (void)bytes;
#endif
    ::operator delete(block);
}

}  // namespace rules::detail
