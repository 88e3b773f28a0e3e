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

TEST_F(Lifecycle, ExitDestroysTheVessel) {
    sim->CreateVessel("Corvane-1", "Corvane");
    sim->ExitAll();
    EXPECT_EQ(Calls("ovcExit", 0, "Corvane-1"), std::vector<std::string>{});
}

// Whatever the configuration file says, the ship is defined by the module alone.
TEST_F(Lifecycle, ConfigurationFileIsNotRead) {
    TempDir root;
    LinkModule(root, "Corvane");
    root.Write("Config/Corvane.cfg", "ClassName = Corvane\nModule = Corvane\nSize = 5\nMass = 1\nMaxMainThrust = 0\n");
    vbench::MemoryJournal j;
    vbench::Simulation other(root.path());
    other.AddJournal(&j);
    other.CreateVessel("Corvane-1", "Corvane");
    sim->CreateVessel("Corvane-1", "Corvane");
    EXPECT_EQ(CallsIn(j.records, "ovcSetClassCaps", 0, "Corvane-1"), Calls("ovcSetClassCaps", 0, "Corvane-1"));
    EXPECT_EQ(other.vessel("Corvane-1").size, 93.4);
}

}  // namespace
