#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

// An allocator for the large tables a job builds and drops at its end (the
// archiver's lookups): blocks of a quarter megabyte and more are mapped
// from the system and given back whole when freed. From the heap, a
// worker thread's arena would keep them resident after the job, and the
// heap's growing threshold for mapped blocks would keep the next ones too.
template <typename T>
class ScratchAllocator {
public:
    using value_type = T;

    ScratchAllocator() = default;
    template <typename U>
    ScratchAllocator(const ScratchAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        if (bytes < Mapped) {
            if (void* block = std::malloc(bytes ? bytes : 1))
                return static_cast<T*>(block);
            throw std::bad_alloc();
        }
        void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t count) noexcept
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < Mapped)
            std::free(block);
        else
            munmap(block, bytes);
    }

    template <typename U>
    bool operator==(const ScratchAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    static constexpr std::size_t Mapped = std::size_t(1) << 18;
};

template <typename T>
using ScratchVector = std::vector<T, ScratchAllocator<T>>;
