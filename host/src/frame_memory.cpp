/*
 * Hands out memory by moving next_ forward through blocks that are kept until the object is
 * destroyed. As a memory resource it takes from these blocks only while placing_ is set, and from
 * operator new otherwise. Freeing ignores the current mode: Holds tells from the address which of
 * the two a pointer came from.
 */
#include "frame_memory.h"

#include <new>

namespace vbench {

void *FrameMemory::Place(std::size_t bytes, std::size_t align) {
    if (align < LINE) align = LINE;
    // Rounds up to the alignment, a power of two: 0x1010 at 64 gives 0x1040.
    std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(next_) + align - 1) & ~(std::uintptr_t)(align - 1);
    if (!next_ || at + bytes > reinterpret_cast<std::uintptr_t>(end_)) {
        // The extra align bytes leave room for rounding up the new block's start; what remained of
        // the previous block stays unused.
        std::size_t size = bytes + align > BLOCK ? bytes + align : BLOCK;
        blocks_.emplace_back(new char[size]);
        next_ = blocks_.back().get();
        end_ = next_ + size;
        spans_.emplace(reinterpret_cast<std::uintptr_t>(next_), reinterpret_cast<std::uintptr_t>(end_));
        at = (reinterpret_cast<std::uintptr_t>(next_) + align - 1) & ~(std::uintptr_t)(align - 1);
    }
    next_ = reinterpret_cast<char *>(at + bytes);
    placed_ += bytes;
    return reinterpret_cast<void *>(at);
}

void *FrameMemory::do_allocate(std::size_t bytes, std::size_t align) {
    if (placing_) return Place(bytes, align);
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(bytes, std::align_val_t(align));
    return ::operator new(bytes);
}

void FrameMemory::do_deallocate(void *p, std::size_t bytes, std::size_t align) {
    if (Holds(p)) return;  // given back with the whole
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        ::operator delete(p, bytes, std::align_val_t(align));
    else
        ::operator delete(p, bytes);
}

bool FrameMemory::Holds(const void *p) const {
    std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
    // The first block starting beyond a; only the one before it can contain a, its end being
    // exclusive.
    auto after = spans_.upper_bound(a);
    if (after == spans_.begin()) return false;
    --after;
    return a < after->second;
}

}  // namespace vbench
