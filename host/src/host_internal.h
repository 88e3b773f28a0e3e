// The simulator side of the vessel interface: handles, the vessels behind them, and the
// recorder that every call passes through.
#ifndef VESSELBENCH_HOST_INTERNAL_H
#define VESSELBENCH_HOST_INTERNAL_H

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Orbitersdk.h"
#include "vesselbench/current_callbacks.h"
#include "vesselbench/error.h"
#include "vesselbench/simulation.h"
#include "frame_memory.h"
#include "journal_text.h"

namespace vbench {

class ModuleLibrary;

// Handles are small tagged numbers, not addresses: the kind sits in the top four bits of
// the low 32, so that every handle a module passes back can be checked before use.
enum class HandleKind : std::uint8_t {
    Vessel = 1, Tank, Thruster, Group, Stream, Texture, Mesh, File, Status, AnimComp
};

const char *HandleKindName(HandleKind kind);

// The handle's kind sits above its number, which counts entries of the handle table from 1.
// Where a handle has room for more than 32 bits, the upper half carries the index of what
// it names in its list, and a vessel's thrusters and tanks take no entry of the table:
// the low half of such a part's handle is its kind above the number of its vessel's
// handle (PartBits), so that a call of the running vessel checks one with a comparison
// and reads nothing of the part to do so.
const unsigned HANDLE_KIND_SHIFT = 28;
const std::uint32_t HANDLE_INDEX_MASK = 0x0FFFFFFF;
const bool HANDLE_CARRIES_INDEX = sizeof(std::uintptr_t) > 4;
inline std::uintptr_t HandleBits(const void *h) { return reinterpret_cast<std::uintptr_t>(h); }
inline std::uint32_t HandleIndex(const void *h) {  // what the upper half carries; 0 without one
    return HANDLE_CARRIES_INDEX ? (std::uint32_t)(HandleBits(h) >> (HANDLE_CARRIES_INDEX ? 32 : 0)) : 0;
}
inline std::uintptr_t IndexBits(int index) {  // the upper half that carries index; none without one
    return HANDLE_CARRIES_INDEX ? (std::uintptr_t)(std::uint32_t)index << (HANDLE_CARRIES_INDEX ? 32 : 0) : 0;
}
inline bool IsPartKind(HandleKind kind) {
    return HANDLE_CARRIES_INDEX && (kind == HandleKind::Thruster || kind == HandleKind::Tank);
}
// The low half of the handles of a vessel's parts of that kind.
inline std::uint32_t PartBits(HandleKind kind, const void *vessel_handle) {
    return ((std::uint32_t)kind << HANDLE_KIND_SHIFT) | ((std::uint32_t)HandleBits(vessel_handle) & HANDLE_INDEX_MASK);
}

// 16 bytes, four to a cache line: a vessel's handles are looked up at every call.
struct HandleEntry {
    Vessel *vessel;  // null for textures and meshes, which the whole simulation shares
    int index;       // into the vessel's list of that kind, or the simulation's; files: FileRole
    HandleKind kind;
    bool live;       // false once a file handle's callback has returned
};

// What a file handle stands for.
enum FileRole { FILE_SCENARIO_READ = 0, FILE_SCENARIO_WRITE = 1, FILE_CLASS_CONFIG = 2 };

struct PendingDock {
    std::string file;
    int line = 0;
    int port = 0;
    int other_port = 0;
    std::string other;
};

// A component of one of the vessel's current animations, and the module's object that
// the simulator keeps for it.
struct AnimComponentRef {
    int anim;
    int component;
    const MGROUP_TRANSFORM *trans;
};

// What a call of the vessel's own checks its thruster and tank handles against: where
// its lists lie, the key of their handles and how many there are (see OwnPart). The
// vessel keeps it as its lists move; while its callbacks run it is copied to g_quick.
struct PartLists {
    Thruster *thrusters = nullptr;
    Tank *tanks = nullptr;
    std::uint32_t thruster_key = 0, tank_key = 0;  // the low half of their handles
    std::uint32_t nthrusters = 0, ntanks = 0;
};

// What each call and each frame reads of a vessel comes first, in its first cache line:
// its handle, its module's object, the key to its parts; then the front of its state.
struct alignas(64) Vessel {
    Vessel(std::pmr::memory_resource *frame_memory, std::pmr::memory_resource *kept_memory)
        : state(frame_memory, kept_memory) {}

    void *handle = nullptr;    // OBJHANDLE
    VESSEL *object = nullptr;  // what ovcInit returned
    ModuleLibrary *module = nullptr;
    int version = 0;           // its Version(): 1 or more for a VESSEL2
    PartLists parts;
    VesselState state;

    // After its handle is made and whenever its thrusters or tanks have moved or grown.
    void ListsMoved() {
        parts.thrusters = state.thrusters.data();
        parts.tanks = state.tanks.data();
        parts.thruster_key = PartBits(HandleKind::Thruster, handle);
        parts.tank_key = PartBits(HandleKind::Tank, handle);
        parts.nthrusters = (std::uint32_t)state.thrusters.size();
        parts.ntanks = (std::uint32_t)state.tanks.size();
    }
    void *status_handle = nullptr;
    std::vector<PendingDock> pending_docks;
    std::vector<AnimComponentRef> anim_components;  // numbered as "animcomp:N" counts, from 0
    struct BlockReader *reading = nullptr;  // while its scenario block is being loaded
};

// A vessel's block being read by its module.
struct BlockReader {
    const ShipBlock *block = nullptr;
    std::string file;
    size_t next = 0;
    int line = 0;  // the line last handed out
    char buf[SCENARIO_LINE_MAX + 1] = {};
    std::set<size_t> passed;  // lines (numbered from 1 in the block) handed on to the simulator
};

// The simulator's own vessel lines (simulator_lines.cpp).
bool IsSimulatorLine(const std::string &line);
// Reads one line of a block into the vessel's state; throws BenchError for a line the
// simulator reads whose value is wrong, and returns a warning for a line it ignores.
std::string ParseSimulatorLine(Vessel &v, const std::string &line, const BlockReader &r);
std::vector<std::string> DefaultLines(const VesselState &s);
// After a vessel's block has been read: warnings for the simulator's own lines that the
// module took for itself, so that the simulator never saw them.
void FinishBlock(const Vessel &v, const BlockReader &r, std::vector<std::string> &warnings);
// A vessel without a module: the simulator reads its block itself.
void ReadBlockWithoutModule(Vessel &v, BlockReader &r, std::vector<std::string> &warnings);

// A vessel's block being written by its module.
struct BlockWriter {
    std::vector<std::string> lines;
};

// The class configuration file, handed to the module's set-up.
struct ConfigHandle {
    std::string path;
};

// What the calls of a frame check first, in one place: the running vessel and its handle
// while no journal is written; otherwise no handle's value, and every call takes the
// checked path.
struct QuickCall {
    std::uintptr_t handle;
    Vessel *vessel;
    PartLists parts;  // the vessel's, as they lie now
};
extern QuickCall g_quick;

struct VB_INTERNAL Simulation::Impl {
    FrameMemory frame_memory;  // the vessels and their frame lists; outlives both
    FrameMemory kept_memory;   // the vessels' other lists, once set up
    std::vector<HandleEntry> handles;
    // What each live file handle stands for (the reader, writer or configuration), by
    // the handle's number: files are few and short-lived.
    std::unordered_map<std::uint32_t, void *> file_objects;
    std::vector<std::string> textures;
    std::vector<std::string> meshes;
    std::vector<Mesh> mesh_data;  // what each mesh handle stands for, by the same index
    std::map<std::string, void *> texture_handles;  // one handle per name
    std::map<std::string, void *> mesh_handles;

    Vessel *current = nullptr;     // the vessel whose callback is running
    // Its handle, which nearly every call of its module names; while none runs, a value
    // that no handle has (kind 15), so that a null handle is still looked up and refused.
    std::uintptr_t current_handle = NO_CURRENT;
    static constexpr std::uintptr_t NO_CURRENT = ~std::uintptr_t(0);
    void SetCurrent(Vessel *v) {
        if (!v) return ClearCurrent();
        current = v;
        current_handle = HandleBits(v->handle);
        g_quick.handle = journaling ? NO_CURRENT : current_handle;
        g_quick.vessel = v;
        g_quick.parts = v->parts;
    }
    void ClearCurrent() {
        current = nullptr;
        current_handle = NO_CURRENT;
        g_quick.handle = NO_CURRENT;
    }
    // After a vessel's thrusters or tanks have moved or grown.
    void ListsMoved(Vessel &v) {
        v.ListsMoved();
        if (&v == current) g_quick.parts = v.parts;
    }
    std::unique_ptr<BenchError> error;  // the first thing that went wrong in this callback
    std::vector<std::string> warnings;
    std::set<std::string> warned;  // each warning about the root's files is told once
    bool journaling = false;
    bool journal_records = false;  // a sink takes records, not lines
    // The journal lines of the callback in progress; for sinks that take records, also
    // where each record's parts lie in them, and the vessels' names as they are.
    JournalText lines;
    std::vector<JournalParts> parts;
    std::string part_names;
    int depth = 0;
    int frame = 0;
    double step = 0;  // length of the last frame [s]
    bool refuse_attitude_mode = false;

    // Starts a record's line, up to its args; returns where they begin.
    VB_JOURNAL_INLINE size_t BeginLine(const Vessel *who, const char *fn, size_t fn_size, bool callback) {
        static const std::string NO_VESSEL;
        const std::string &name = who ? who->state.name : NO_VESSEL;
        lines.LineHead(frame, who, name, callback, fn, fn_size);
        if (journal_records) {
            parts.push_back(JournalParts{frame, callback, fn, part_names.size(), part_names.size() + name.size(), 0,
                                         0, 0, 0});
            part_names += name;
        }
        return lines.size();
    }
    // Ends the line of BeginLine once its args and then its result's ",\"ret\":" and
    // text are in; a result without text is none.
    void EndLine(size_t args, size_t args_end) {
        size_t ret = args_end + sizeof LINE_RET - 1;
        if (lines.size() == ret) {
            lines.cut(args_end);
            ret = args_end;
        }
        if (journal_records) {
            JournalParts &p = parts.back();
            p.args = args, p.args_end = args_end, p.ret = ret, p.ret_end = lines.size();
        }
        lines.LineEnd();
    }

    void *MakeHandle(HandleKind kind, Vessel *vessel, int index, void *object = nullptr);
    // The live entry of a handle of that kind, or null; in constant time.
    const HandleEntry *Lookup(const void *h, HandleKind kind) const {
        const HandleEntry *e = EntryNumbered(h, kind);
        if (!e || (HANDLE_CARRIES_INDEX && HandleIndex(h) != (std::uint32_t)e->index)) return nullptr;
        return e->kind == kind && e->live ? e : nullptr;
    }
    // The vessel whose part of that kind h is, and the part's index; null if none.
    Vessel *LookupPart(const void *h, HandleKind kind, int &index) const {
        const HandleEntry *e = EntryNumbered(h, kind);  // the vessel's
        if (!e || e->kind != HandleKind::Vessel || !e->live) return nullptr;
        std::uint32_t i = HandleIndex(h);
        const VesselState &s = e->vessel->state;
        if (i >= (kind == HandleKind::Thruster ? s.thrusters.size() : s.tanks.size())) return nullptr;
        index = (int)i;
        return e->vessel;
    }
    // The table entry whose number a handle of that kind carries in its low half, or null.
    const HandleEntry *EntryNumbered(const void *h, HandleKind kind) const {
        std::uint32_t v = (std::uint32_t)HandleBits(h);
        if ((v >> HANDLE_KIND_SHIFT) != (std::uint32_t)kind) return nullptr;
        std::uint32_t n = v & HANDLE_INDEX_MASK;
        return n == 0 || n > handles.size() ? nullptr : &handles[n - 1];
    }
    // The vessel whose VESSEL object holds handle h: the vessel whose callback is running
    // (compared, not looked up) or any other of the simulation's; null if none.
    Vessel *VesselOf(const void *h) const {
        if (current && current->handle == h) return current;
        const HandleEntry *e = Lookup(h, HandleKind::Vessel);
        return e ? e->vessel : nullptr;
    }
    void Drop(void *h);  // a file's or a vessel's handle that is no longer valid
    // The object behind a live file handle, or null.
    void *FileObject(const void *h) const {
        auto at = file_objects.find((std::uint32_t)(reinterpret_cast<std::uintptr_t>(h) & HANDLE_INDEX_MASK));
        return at == file_objects.end() ? nullptr : at->second;
    }

    // A module broke the interface's rules in the call fn.
    void Fault(const char *fn, const std::string &what);
    // Something the simulator would do silently and the player would only see; told once.
    void Warn(const std::string &w) {
        if (warned.insert(w).second) warnings.push_back(w);
    }
    // Scenario data that the simulator cannot take.
    void InputError(const BenchError &e) {
        if (!error) error.reset(new BenchError(e));
    }
};

// The files below the root folder that vessels make the simulator load. Problems are
// added to warnings; a mesh that cannot be loaded comes back with loaded false.
Mesh LoadMeshFromRoot(const std::string &root, const std::string &name, std::vector<std::string> &warnings);
void CheckTextureInRoot(const std::string &root, const std::string &name, std::vector<std::string> &warnings);
// Every mesh group that an animation component names must be in the vessel's mesh.
void CheckAnimatedGroups(const VesselState &v, std::vector<std::string> &warnings);

// The simulation whose modules are being called, and its simulator side; set around
// every callback.
extern Simulation *g_active_simulation;
extern Simulation::Impl *g_active_impl;
inline Simulation *ActiveSimulation() { return g_active_simulation; }
inline Simulation::Impl *ActiveImpl() { return g_active_impl; }
inline void SetActiveSimulation(Simulation *sim) {
    g_active_simulation = sim;
    g_active_impl = sim ? &sim->impl() : nullptr;
}

// The calls of a module's VESSEL2 members, as vbSetCurrentCallbacks set them.
const VbCurrentCallbacks &CurrentCallbacks();

// Sets a thruster's level, clamped to 0 to 1 (NaN: 0), and keeps the vessel's list of
// burning thrusters.
void UpdateBurning(Vessel &v, int thruster, bool burning);
// Whether one of the first 64 thrusters was burning is told by the vessel's bits, which
// lie beside the list, so that the level is only written: a frame reads no thruster.
// v limited to lo to hi, NaN to lo; where hi is below lo, a value above lo gives hi.
inline double Clamp(double v, double lo, double hi) { return v > lo ? (v > hi ? hi : v) : lo; }
void SetLaterThrusterLevel(Vessel &v, Thruster &t, int thruster, double level);  // from BURNING_BITS on
inline void SetThrusterLevel(Vessel &v, Thruster &t, int thruster, double level) {
    if (thruster >= BURNING_BITS) return SetLaterThrusterLevel(v, t, thruster, level);
    t.level = Clamp(level, 0, 1);
    const bool on = t.level > 0;
    if (((v.state.burning_bits >> thruster) & 1) != on) UpdateBurning(v, thruster, on);
}

// Adds a call out of a module to the record of the callback in progress.
void Record(Simulation::Impl &im, Vessel *v, const char *fn, std::vector<std::string> args,
            std::string ret = std::string());
// How the journal names a handle: "thruster:3", "texture:NAME", "file", null.
std::string HandleText(Simulation::Impl *im, const void *h, HandleKind kind);
void AppendHandleText(std::string &out, Simulation::Impl *im, const void *h, HandleKind kind);
void AppendHandleText(JournalText &out, Simulation::Impl *im, const void *h, HandleKind kind);

// The values of a journal record, each written as its JSON text straight into the
// record: numbers, integers, booleans and vectors as they are; strings, handles and null
// through the wrappers below; a std::string or a C string is JSON text already (an empty
// one as a result: the function returns nothing).
struct JStr {
    const char *text;
    size_t size;
    explicit JStr(const std::string &s) : text(s.data()), size(s.size()) {}
    explicit JStr(const char *s) : text(s), size(std::char_traits<char>::length(s)) {}
};
struct JHandle {
    const void *h;
    HandleKind kind;
};
struct JNull {};

struct JsonOut {
    Simulation::Impl &im;
    JournalText &out;

    void Put(double v) { json::AppendNumber(out, v); }
    void Put(float v) { json::AppendNumber(out, v); }
    void Put(bool v) {
        if (v)
            out += "true";
        else
            out += "false";
    }
    template <class T, class = typename std::enable_if<std::is_integral<T>::value>::type>
    void Put(T v) {
        json::AppendInteger(out, (long long)v);
    }
    void Put(const VECTOR3 &v) { json::AppendVector(out, v); }
    void Put(const JStr &s) { json::AppendString(out, s.text, s.size); }
    void Put(const JHandle &h) { AppendHandleText(out, &im, h.h, h.kind); }
    void Put(JNull) { out += "null"; }
    void Put(const std::string &json_text) { out += json_text; }
    void Put(const char *json_text) {
        if (*json_text) out.append(json_text);
    }

    void Items() {}
    template <class T, class... Rest>
    void Items(const T &first, const Rest &...rest) {
        Put(first);
        if (sizeof...(rest) > 0) out += ',';
        Items(rest...);
    }
    template <class... Args>
    void Array(const Args &...args) {
        out += '[';
        Items(args...);
        out += ']';
    }
};

// Records a call out of a module: its result ("" for none) and its arguments.
template <size_t N, class Ret, class... Args>
void RecordCall(Simulation::Impl &im, Vessel *v, const char (&fn)[N], const Ret &ret, const Args &...args) {
    size_t at = im.BeginLine(im.current ? im.current : v, fn, N - 1, false);
    JsonOut out{im, im.lines};
    out.Array(args...);
    size_t args_end = im.lines.size();
    im.lines.Ret();
    out.Put(ret);
    im.EndLine(at, args_end);
}

}  // namespace vbench

#endif
