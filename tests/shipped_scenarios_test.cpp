// Every scenario the project ships runs clean: each file of the build root's Scenarios/
// (scenarios/, the players' ones among them) and the built-in demo, under both
// interfaces, with no error and no warning; the saved scenario loads back too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli_process.h"

namespace {

namespace fs = std::filesystem;

struct Shipped {
    std::string scenario;  // below the root's Scenarios/; empty for the built-in demo
    const char *interface;
};

std::vector<Shipped> ShippedScenarios() {
    std::vector<std::string> files{""};
    fs::path folder = fs::path(VB_ROOT) / "Scenarios";
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".scn")
            files.push_back(e.path().lexically_relative(folder).generic_string());
    std::sort(files.begin(), files.end());
    std::vector<Shipped> runs;
    for (const std::string &f : files)
        for (const char *interface : {"legacy", "current"}) runs.push_back({f, interface});
    return runs;
}

std::string TestName(const Shipped &s) {
    std::string name = s.scenario.empty() ? "demo" : s.scenario.substr(0, s.scenario.size() - 4);
    for (char &c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) c = '_';
    return name + "_" + s.interface;
}

void PrintTo(const Shipped &s, std::ostream *os) { *os << TestName(s); }

class ShippedScenarioTest : public ::testing::TestWithParam<Shipped> {};

TEST_P(ShippedScenarioTest, RunsWithoutAWarning) {
    const Shipped &s = GetParam();
    TempDir dir;
    std::vector<std::string> args{"run"};
    if (!s.scenario.empty()) args.push_back(std::string(VB_ROOT) + "/Scenarios/" + s.scenario);
    args.insert(args.end(), {"--interface", s.interface, "--quiet", "--save", dir / "saved.scn"});
    Outcome o = RunVesselbench(args, dir.path());
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_NE(o.out.find("saving it again gives the same text"), std::string::npos) << o.out;
}

INSTANTIATE_TEST_SUITE_P(, ShippedScenarioTest, ::testing::ValuesIn(ShippedScenarios()),
                         [](const ::testing::TestParamInfo<Shipped> &p) { return TestName(p.param); });

}  // namespace
