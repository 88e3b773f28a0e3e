// The legacy interface keeps its journals: runs recorded before the bench learnt the
// current release's interface, run again with the default interface, must give the same
// journal and the same saved scenario, byte for byte. Only the records of the interface
// object's construction may differ (VESSEL, VESSEL2, and the ~VESSEL that classes
// without a declared destructor no longer give).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli_process.h"

namespace {

struct GoldenCase {
    const char *name;  // tests/golden/NAME.jsonl, and NAME.scn where the run saves
    std::vector<std::string> args;
    bool saves;
};

void PrintTo(const GoldenCase &c, std::ostream *os) { *os << c.name; }

std::string Golden(const std::string &file) { return std::string(VB_GOLDEN_DIR) + "/" + file; }

bool IsConstruction(const std::string &line) {
    for (const char *fn : {"\"fn\":\"VESSEL\"", "\"fn\":\"VESSEL2\"", "\"fn\":\"~VESSEL\""})
        if (line.find(fn) != std::string::npos) return true;
    return false;
}

std::vector<std::string> WithoutConstruction(const std::string &journal) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = journal.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = journal.substr(start, nl - start);
        if (!IsConstruction(line)) lines.push_back(line);
    }
    if (start < journal.size()) lines.push_back(journal.substr(start));  // an unterminated last line
    return lines;
}

class LegacyGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(LegacyGoldenTest, JournalAndSavedScenarioAreUnchanged) {
    const GoldenCase &c = GetParam();
    TempDir dir;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--journal", dir / "run.jsonl", "--quiet"});
    if (c.saves) args.insert(args.end(), {"--save", dir / "run.scn"});
    Outcome o = RunVesselbench(args, dir.path());
    ASSERT_EQ(o.status, 0) << o.err;

    std::vector<std::string> want = WithoutConstruction(ReadBytes(Golden(std::string(c.name) + ".jsonl")));
    std::vector<std::string> got = WithoutConstruction(dir.Read("run.jsonl"));
    ASSERT_FALSE(want.empty());
    size_t n = want.size() < got.size() ? want.size() : got.size();
    for (size_t i = 0; i < n; i++) ASSERT_EQ(got[i], want[i]) << "journal record " << i + 1 << " (construction left out)";
    EXPECT_EQ(got.size(), want.size()) << "records after the construction records are left out";
    if (c.saves) {
        EXPECT_EQ(dir.Read("run.scn"), ReadBytes(Golden(std::string(c.name) + ".scn")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , LegacyGoldenTest,
    ::testing::Values(
        // the demo at a longer step, so that the record stays small: every event of its story
        GoldenCase{"demo", {"run", "--dt", "0.1"}, true},
        // a docked pair, undocked and docked again, with a change of step length
        GoldenCase{"docked", {"run", "docked", "--frames", "190", "--events", VB_SOURCE_DIR "/tests/win32/docked.events"}, true},
        // held keys and modifiers on a lone heavy ship
        GoldenCase{"keys", {"run", "corvane", "--frames", "60", "--events", VB_GOLDEN_DIR "/keys.events"}, false}),
    [](const ::testing::TestParamInfo<GoldenCase> &param) { return std::string(param.param.name); });

}  // namespace
