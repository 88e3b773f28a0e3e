// The progress line of a long run: each phase shows its first count at once when told to
// show without delay (a terminal shows it after half a second), and the line is taken
// away in the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "progress.h"
#include "vesselbench/scenario.h"
#include "vesselbench/simulation.h"

namespace {

std::string Contents(std::FILE *f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    return text;
}

TEST(ProgressTest, ShowsEachPhaseAndTakesItsLineAway) {
    std::FILE *out = std::tmpfile();
    ASSERT_TRUE(out);
    const std::string ships =
        "BEGIN_SHIPS\nA:Corvane\nEND\nB:Tessil\nEND\nC:Corvane\nEND\nEND_SHIPS\n";
    {
        vbcli::Progress progress(out, std::chrono::milliseconds(0));
        vbench::Simulation sim(VB_ROOT), fresh(VB_ROOT);
        sim.AddObserver(&progress);
        fresh.AddObserver(&progress);
        progress.Begin(vbcli::Progress::SETTING_UP, 3);
        sim.LoadScenario(vbench::ParseScenario("three.scn", ships));
        progress.Begin(vbcli::Progress::FRAMES, 5);
        sim.Run(5);
        progress.Begin(vbcli::Progress::SAVING, 3);
        std::string saved = sim.SaveScenarioText();
        progress.Begin(vbcli::Progress::LOADING_BACK, 3);
        fresh.LoadScenario(vbench::ParseScenario("three.scn", saved));
        progress.Begin(vbcli::Progress::SAVING_AGAIN, 3);
        fresh.SaveScenarioText();
        progress.Clear();
        sim.ExitAll();
        fresh.ExitAll();
    }
    std::string text = Contents(out);
    std::fclose(out);
    size_t at = 0;
    for (const char *line : {"\rvesselbench: setting up vessel 1 of 3 (33%)",
                             "\rvesselbench: frame 1 of 5 (20%), 0.020 s simulated",
                             "\rvesselbench: saving vessel 1 of 3 (33%)",
                             "\rvesselbench: loading the saved scenario back, vessel 1 of 3 (33%)",
                             "\rvesselbench: saving it again, vessel 1 of 3 (33%)"}) {
        at = text.find(line, at);
        EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << text;
        if (at == std::string::npos) return;
    }
    // the last thing written blanks the longest line shown, and goes back to its start
    size_t blank = text.rfind('\r', text.size() - 2);
    ASSERT_NE(blank, std::string::npos);
    EXPECT_EQ(text.back(), '\r');
    EXPECT_EQ(text.find_first_not_of(' ', blank + 1), text.size() - 1);
    EXPECT_GE(
        text.size() - blank - 2,
        std::string("vesselbench: loading the saved scenario back, vessel 1 of 3 (33%)").size());
}

}  // namespace
