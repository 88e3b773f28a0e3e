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
#include <vector>

#include "Orbitersdk.h"
#include "vesselbench/current_callbacks.h"
#include "vesselbench/error.h"
#include "vesselbench/simulation.h"

namespace vbench {

class ModuleLibrary;

// Handles are small tagged numbers, not addresses: the kind sits in the top four bits of
// the low 32, so that every handle a module passes back can be checked before use.
enum class HandleKind : std::uint32_t {
    Vessel = 1, Tank, Thruster, Group, Stream, Texture, Mesh, File, Status, AnimComp
};

const char *HandleKindName(HandleKind kind);

struct HandleEntry {
    HandleKind kind;
    Vessel *vessel;  // null for textures and meshes, which the whole simulation shares
    int index;       // into the vessel's list of that kind, or the simulation's; files: FileRole
    void *object;    // files: the reader, writer or configuration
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

struct Vessel {
    VesselState state;
    ModuleLibrary *module = nullptr;
    VESSEL *object = nullptr;  // what ovcInit returned
    int version = 0;           // its Version(): 1 or more for a VESSEL2
    void *handle = nullptr;    // OBJHANDLE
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

// The simulator's own vessel lines (default_state.cpp).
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

struct Simulation::Impl {
    std::vector<HandleEntry> handles;
    std::vector<std::string> textures;
    std::vector<std::string> meshes;
    std::vector<Mesh> mesh_data;  // what each mesh handle stands for, by the same index
    std::map<std::string, void *> texture_handles;  // one handle per name
    std::map<std::string, void *> mesh_handles;

    Vessel *current = nullptr;     // the vessel whose callback is running
    std::unique_ptr<BenchError> error;  // the first thing that went wrong in this callback
    std::vector<std::string> warnings;
    std::set<std::string> warned;  // each warning about the root's files is told once
    bool journaling = false;
    std::vector<CallRecord> pending;  // records of the callback in progress
    int depth = 0;
    int frame = 0;
    double step = 0;  // length of the last frame [s]
    bool refuse_attitude_mode = false;

    void *MakeHandle(HandleKind kind, Vessel *vessel, int index, void *object = nullptr);
    const HandleEntry *Lookup(const void *h, HandleKind kind) const;
    void Drop(void *h);  // a file handle that is no longer valid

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

// The simulation whose modules are being called; set around every callback.
Simulation *ActiveSimulation();
void SetActiveSimulation(Simulation *sim);
Simulation::Impl *ActiveImpl();

// The calls of a module's VESSEL2 members, as vbSetCurrentCallbacks set them.
const VbCurrentCallbacks &CurrentCallbacks();

// Adds a call out of a module to the record of the callback in progress.
void Record(Simulation::Impl &im, Vessel *v, const char *fn, std::vector<std::string> args,
            std::string ret = std::string());
// How the journal names a handle: "thruster:3", "texture:NAME", "file", null.
std::string HandleText(Simulation::Impl *im, const void *h, HandleKind kind);

}  // namespace vbench

#endif
