// The handles the simulator gives modules: small tagged numbers, not addresses, so that every
// handle a module hands back can be checked before use. How they are made and read, the table
// of what each names, which vessel owns one, and how the journal names one.
#ifndef VESSELBENCH_HANDLES_H
#define VESSELBENCH_HANDLES_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "journal_text.h"
#include "vesselbench/state.h"

namespace vbench {

struct Vessel;

enum class HandleKind : std::uint8_t {
    Vessel = 1, Tank, Thruster, Group, Stream, Texture, Mesh, File, Status, AnimComp, Airfoil, CtrlSurf, Dock,
    Attachment
};

const char *HandleKindName(HandleKind kind);

// The handle's kind sits in the top four bits of its low 32, above its number, which counts
// entries of the handle table from 1. Where a handle has room for more than 32 bits, the upper
// half carries the index of what it names in its list, and a vessel's thrusters and tanks take
// no entry of the table: the low half of such a part's handle is its kind above the number of
// its vessel's handle (PartBits), so that a call of the running vessel checks one with a
// comparison and reads nothing of the part to do so. The 32-bit build looks every handle up in
// the table, and so does a 64-bit build with VB_HANDLES_IN_TABLE defined (the tests' second
// build of the library, host/CMakeLists.txt), whose handles then have an upper half of 0.
const unsigned HANDLE_KIND_SHIFT = 28;
const std::uint32_t HANDLE_INDEX_MASK = 0x0FFFFFFF;
#ifdef VB_HANDLES_IN_TABLE
const bool HANDLE_CARRIES_INDEX = false;
#else
const bool HANDLE_CARRIES_INDEX = sizeof(std::uintptr_t) > 4;
#endif
inline std::uintptr_t HandleBits(const void *h) { return reinterpret_cast<std::uintptr_t>(h); }
// The upper half of a handle: 0 where a pointer has none. Widened first, so that no shift is
// as wide as the 32-bit build's type.
inline std::uint32_t HandleUpperHalf(const void *h) { return (std::uint32_t)((std::uint64_t)HandleBits(h) >> 32); }
inline std::uint32_t HandleIndex(const void *h) {  // what the upper half carries; 0 without one
    return HANDLE_CARRIES_INDEX ? HandleUpperHalf(h) : 0;
}
inline std::uintptr_t IndexBits(int index) {  // the upper half that carries index; none without one
    return HANDLE_CARRIES_INDEX ? (std::uintptr_t)((std::uint64_t)(std::uint32_t)index << 32) : 0;
}
inline bool IsPartKind(HandleKind kind) {
    return HANDLE_CARRIES_INDEX && (kind == HandleKind::Thruster || kind == HandleKind::Tank);
}
// The low half of the handles of a vessel's parts of that kind.
inline std::uint32_t PartBits(HandleKind kind, const void *vessel_handle) {
    return ((std::uint32_t)kind << HANDLE_KIND_SHIFT) | ((std::uint32_t)HandleBits(vessel_handle) & HANDLE_INDEX_MASK);
}

// What a call of the vessel's own checks its thruster and tank handles against: where its
// lists lie, the key of their handles and how many there are. Vessel::ListsMoved derives it.
struct PartLists {
    Thruster *thrusters = nullptr;
    Tank *tanks = nullptr;
    std::uint32_t thruster_key = 0, tank_key = 0;  // the low half of their handles
    std::uint32_t nthrusters = 0, ntanks = 0;
};

// Whether h is the handle of part i of a list of count parts whose handles' low half is key, i
// being what the handle carries. With the key taken away and the halves swapped, such a handle
// is its index, and any other handle a number of 2^32 or more. Never where handles carry no
// index: there the table tells.
inline bool PartHandleIndex(const void *h, std::uint32_t key, std::uint32_t count, std::uint32_t &i) {
    std::uint64_t x = (std::uint64_t)HandleBits(h) ^ key;
    x = x >> 32 | x << 32;
    i = (std::uint32_t)x;
    return HANDLE_CARRIES_INDEX && x < count;
}

// 16 bytes, four to a cache line: a vessel's handles are looked up at every call.
struct HandleEntry {
    Vessel *vessel;  // null for textures and meshes, which the whole simulation shares
    int index;       // into the vessel's list of that kind, or the simulation's; files: FileRole
    HandleKind kind;
    bool live;       // false once a file handle's callback has returned
};

class HandleTable {
public:
    // A new handle of that kind for the index'th object of the vessel's list (or the
    // simulation's); object is what a file handle stands for (FileObject). Throws BenchError
    // once the table is full.
    void *Make(HandleKind kind, Vessel *vessel, int index, void *object = nullptr);
    // A file's or a vessel's handle that is no longer valid.
    void Drop(void *h);

    // The live entry of a handle of that kind, or null; in constant time. The upper half must
    // be what the entry's handle has: its index, or 0 where handles carry none.
    const HandleEntry *Lookup(const void *h, HandleKind kind) const {
        const HandleEntry *e = EntryNumbered(h, kind);
        if (!e || HandleUpperHalf(h) != (HANDLE_CARRIES_INDEX ? (std::uint32_t)e->index : 0)) return nullptr;
        return e->kind == kind && e->live ? e : nullptr;
    }
    // The vessel whose thruster or tank (kind) h is, where the handle carries the part's
    // index, and that index; null if none. For the handle's text (handles.cpp).
    inline Vessel *LookupPart(const void *h, HandleKind kind, int &index) const;
    // The object behind a live file handle, or null.
    void *FileObject(const void *h) const {
        auto at = file_objects_.find((std::uint32_t)(HandleBits(h) & HANDLE_INDEX_MASK));
        return at == file_objects_.end() ? nullptr : at->second;
    }

    // The index of vessel v's own object of that kind that h names, or NO_INDEX.
    int Own(const Vessel *v, const void *h, HandleKind kind) const {
        const HandleEntry *e = Lookup(h, kind);
        return e && e->vessel == v ? e->index : NO_INDEX;
    }
    // The same for one of v's thrusters or tanks, whose lists are `parts`: where the handle
    // carries its index the table is not read.
    int OwnPart(const Vessel *v, const PartLists &parts, const void *h, HandleKind kind) const {
        const bool thruster_kind = kind == HandleKind::Thruster;
        if (!HANDLE_CARRIES_INDEX) {  // a part cleared away leaves its entry behind
            int own = Own(v, h, kind);
            return own != NO_INDEX && (std::uint32_t)own < (thruster_kind ? parts.nthrusters : parts.ntanks)
                       ? own
                       : NO_INDEX;
        }
        const bool thruster = kind == HandleKind::Thruster;
        std::uint32_t i;
        if (PartHandleIndex(h, thruster ? parts.thruster_key : parts.tank_key,
                            thruster ? parts.nthrusters : parts.ntanks, i))
            return (int)i;
        return NO_INDEX;
    }

    // What the texture and mesh handles name, by their entries' index.
    std::vector<std::string> textures;
    std::vector<std::string> meshes;

private:
    // The entry whose number a handle of that kind carries in its low half, or null.
    const HandleEntry *EntryNumbered(const void *h, HandleKind kind) const {
        std::uint32_t v = (std::uint32_t)HandleBits(h);
        if ((v >> HANDLE_KIND_SHIFT) != (std::uint32_t)kind) return nullptr;
        std::uint32_t n = v & HANDLE_INDEX_MASK;
        return n == 0 || n > entries_.size() ? nullptr : &entries_[n - 1];
    }

    std::vector<HandleEntry> entries_;
    // What each live file handle stands for (the reader, writer or configuration), by the
    // handle's number: files are few and short-lived.
    std::unordered_map<std::uint32_t, void *> file_objects_;
};

// How the journal names a handle: "thruster:3", "texture:NAME", "file", null; "invalid
// thruster" for one the table does not know.
std::string HandleText(const HandleTable &table, const void *h, HandleKind kind);
void AppendHandleText(std::string &out, const HandleTable &table, const void *h, HandleKind kind);
void AppendHandleText(JournalText &out, const HandleTable &table, const void *h, HandleKind kind);

}  // namespace vbench

#endif
