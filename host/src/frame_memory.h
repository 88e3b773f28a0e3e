// The memory of what each frame reads of the fleet. A vessel's object is placed in it when
// the vessel is made, and its frame lists (thrusters, tanks, ports, burning thrusters)
// once its set-up is done, right behind it; the next vessel follows. A frame then reads
// the fleet front to back through a few neighbouring cache lines per vessel, which the
// processor fetches ahead, instead of lists spread over the heap.
//
// While a vessel is being set up its lists grow in ordinary memory, and so does a list
// that grows again later; what was placed is given back with the whole simulation.
#ifndef VESSELBENCH_FRAME_MEMORY_H
#define VESSELBENCH_FRAME_MEMORY_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <vector>

namespace vbench {

class FrameMemory : public std::pmr::memory_resource {
public:
    FrameMemory() = default;
    FrameMemory(const FrameMemory &) = delete;
    FrameMemory &operator=(const FrameMemory &) = delete;

    // Room for one object in the stretch, always.
    void *Place(std::size_t bytes, std::size_t align);

    // While placing, the lists' allocations come from the stretch.
    class Placing {
    public:
        explicit Placing(FrameMemory &m) : m_(m) { m_.placing_ = true; }
        ~Placing() { m_.placing_ = false; }
        Placing(const Placing &) = delete;
        Placing &operator=(const Placing &) = delete;

    private:
        FrameMemory &m_;
    };

    std::size_t placed_bytes() const { return placed_; }

private:
    void *do_allocate(std::size_t bytes, std::size_t align) override;
    void do_deallocate(void *p, std::size_t bytes, std::size_t align) override;
    bool do_is_equal(const std::pmr::memory_resource &other) const noexcept override { return this == &other; }
    bool Holds(const void *p) const;

    static constexpr std::size_t BLOCK = 1 << 20;  // [bytes]
    static constexpr std::size_t LINE = 64;        // every placed object starts a cache line

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::map<std::uintptr_t, std::uintptr_t> spans_;  // each block's first byte and end
    char *next_ = nullptr;
    char *end_ = nullptr;
    std::size_t placed_ = 0;
    bool placing_ = false;
};

}  // namespace vbench

#endif
