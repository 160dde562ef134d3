#pragma once

#include <cstddef>
#include <new>

namespace platform {

// Memory for one large block of many small records (a table's rows). Each fresh page of a block costs a fault when
// it is first written, and tens of megabytes of small pages take far longer to fault in than to fill; a block of
// two megabytes or more is aligned to and marked for the system's large pages where it has them. Freed with
// freeLargeBlock.
[[nodiscard]] void* allocateLargeBlock(std::size_t bytes);
void freeLargeBlock(void* block) noexcept;

// A standard allocator over those blocks, for a vector that holds a table's rows.
template <typename T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}   // NOLINT: rebinding
    [[nodiscard]] T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(allocateLargeBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { freeLargeBlock(p); }
    template <typename U>
    friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator<U>&) noexcept {
        return true;
    }
};

}   // namespace platform
