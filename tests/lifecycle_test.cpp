// A vessel's life as the module sees it: allocation in ovcInit, the configuration file
// it is handed, and ovcExit.
#include <dlfcn.h>

#include <new>

#include "bench_fixture.h"
#include "vesselbench/error.h"

// The program's own allocator, which the modules' nothrow new resolves to: it can be
// told to fail, as the heap can when memory runs out.
namespace {
bool fail_nothrow_new = false;
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    if (fail_nothrow_new) return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

class Lifecycle : public BenchTest {};

TEST_F(Lifecycle, FailedAllocationMakesNoVessel) {
    fail_nothrow_new = true;
    EXPECT_THROW(sim->CreateVessel("Corvane-1", "Corvane"), vbench::BenchError);
    fail_nothrow_new = false;
    std::vector<std::string> seen;
    for (const vbench::CallRecord &r : journal.records) seen.push_back(CallText(r));
    EXPECT_EQ(seen, std::vector<std::string>{R"(ovcInit ["Corvane-1",1] -> false)"});
}

TEST_F(Lifecycle, ExitIgnoresANullVessel) {
    std::string path = std::string(VB_ROOT) + "/Modules/Corvane.so";
    void *lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto exit_fn = reinterpret_cast<void (*)(VESSEL *)>(dlsym(lib, "ovcExit"));
    ASSERT_NE(exit_fn, nullptr);
    exit_fn(nullptr);
    dlclose(lib);
}

// The shared export glue of both craft: ovcExit destroys the vessel and does nothing else.
TEST_F(Lifecycle, ExitDestroysTheVessel) {
    for (const char *craft : {"Corvane", "Tessil"}) {
        sim->CreateVessel(std::string(craft) + "-1", craft);
        sim->ExitAll();
        EXPECT_EQ(Calls("ovcExit", 0, std::string(craft) + "-1"), std::vector<std::string>{}) << craft;
        sim.reset(new vbench::Simulation(VB_ROOT));
        journal.records.clear();
        sim->AddJournal(&journal);
    }
}

// The module's set-up is the same whatever the configuration file says; the items the
// simulator reads from the file come after it and override it (Size, CW), and others
// (EmptyMass, MaxMainFuel) change nothing.
TEST_F(Lifecycle, ConfigurationFileOverridesTheSetUpAfterIt) {
    struct Case {
        const char *craft;
        const char *cfg;
        double size;
        double mass;  // -1: the module's
    } cases[] = {
        {"Corvane", "ClassName = Corvane\nModule = Corvane\nSize = 5\nMass = 1\nMaxMainThrust = 0\n", 5, 1},
        {"Tessil", "ClassName = Tessil\nModule = Tessil\nSize = 50\nEmptyMass = 1\nMaxMainFuel = 0\nCW = 9 9 9 9\n", 50, -1},
    };
    for (const Case &c : cases) {
        std::string name = std::string(c.craft) + "-1";
        TempDir root;
        LinkModule(root, c.craft);
        root.Write(std::string("Config/") + c.craft + ".cfg", c.cfg);
        vbench::MemoryJournal j;
        vbench::Simulation other(root.path());
        other.AddJournal(&j);
        other.CreateVessel(name, c.craft);
        sim->CreateVessel(name, c.craft);
        EXPECT_EQ(CallsIn(j.records, "ovcSetClassCaps", 0, name), Calls("ovcSetClassCaps", 0, name)) << c.craft;
        EXPECT_EQ(other.vessel(name).size, c.size) << c.craft;
        EXPECT_EQ(other.vessel(name).empty_mass, c.mass < 0 ? sim->vessel(name).empty_mass : c.mass) << c.craft;
    }
}

}  // namespace
