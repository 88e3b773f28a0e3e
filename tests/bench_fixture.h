// Shared pieces of the tests: a simulation on the build tree's root folder with an
// in-memory journal, and ways to pick calls out of the journal.
#ifndef TESTS_BENCH_FIXTURE_H
#define TESTS_BENCH_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vesselbench/journal.h"
#include "vesselbench/scenario.h"
#include "vesselbench/simulation.h"

// One call as the tests compare it: "SetSize [93.4]" or "CreateThruster [...] -> thruster:6".
std::string CallText(const vbench::CallRecord &r);

// The calls a module made while the simulator was in the named callback, in order.
std::vector<std::string> CallsIn(const std::vector<vbench::CallRecord> &records, const std::string &callback,
                                 int frame, const std::string &vessel);

// The callbacks made in a frame, for one vessel.
std::vector<std::string> CallbacksIn(const std::vector<vbench::CallRecord> &records, int frame,
                                     const std::string &vessel);

vbench::Scenario ScenarioOf(const std::string &ships);

// A file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string &path);

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    std::string operator/(const std::string &relative) const { return path_ + "/" + relative; }
    // Writes a file (folders made as needed); the content is taken byte for byte.
    void Write(const std::string &relative, const std::string &content) const;
    void Link(const std::string &relative, const std::string &target) const;
    void MakeFolder(const std::string &relative) const;
    bool Exists(const std::string &relative) const;
    std::string Read(const std::string &relative) const;
    // Files left anywhere below the folder whose name ends in suffix.
    std::vector<std::string> FilesEndingIn(const std::string &suffix) const;

private:
    std::string path_;
};

// Links the built module NAME (a craft's or a test fixture's) into dir's Modules/, with
// the files its set-up makes the simulator load (LinkAddonFiles).
void LinkModule(const TempDir &dir, const std::string &name);
// Links the build's mesh NAME, if there is one, and its lamp textures into dir.
void LinkAddonFiles(const TempDir &dir, const std::string &mesh);

// Whether a warning, or a line of vesselbench's standard error, is a finding of the mesh
// checks. Tests of other warnings leave those out: mesh_checks_test checks the craft's
// meshes, and each test of the checks has a mesh of its own.
bool IsMeshFinding(const std::string &warning);
std::vector<std::string> WithoutMeshFindings(const std::vector<std::string> &warnings);
std::string WithoutMeshFindings(const std::string &lines);

// The lines of a vessel's block in a saved scenario's text.
std::vector<std::string> SavedBlockOf(const std::string &saved, const std::string &vessel);

class BenchTest : public ::testing::Test {
protected:
    BenchTest();

    // Creates the vessels of a BEGIN_SHIPS body and loads their blocks.
    void Load(const std::string &ships);
    // The saved block lines of a vessel, after its default lines have been written.
    std::vector<std::string> SavedBlock(const std::string &vessel);
    std::vector<std::string> Calls(const std::string &callback, int frame, const std::string &vessel) {
        return CallsIn(journal.records, callback, frame, vessel);
    }
    const vbench::VesselState &V(const std::string &name) { return sim->vessel(name); }

    vbench::MemoryJournal journal;
    std::unique_ptr<vbench::Simulation> sim;
};

#endif
