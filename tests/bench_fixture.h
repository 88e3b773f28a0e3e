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

// A simulator folder of a test's own, removed afterwards: Config/ and Modules/ start empty.
class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    const std::string &path() const { return path_; }
    // Writes a file below the root (folders made as needed) and returns its path.
    std::string Write(const std::string &relative, const std::string &text);
    // Makes the built module NAME (a craft's or a test fixture's) loadable from this root.
    void LinkModule(const std::string &name);

private:
    std::string path_;
};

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
