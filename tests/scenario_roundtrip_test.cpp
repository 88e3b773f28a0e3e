// A scenario as the simulator writes it, with every section and every kind of vessel line:
// run and saved again, it comes back line for line with every value kept.
#include <fstream>

#include "bench_fixture.h"

namespace {

const std::string SCENARIO = std::string(VB_SOURCE_DIR) + "/tests/data/simulator_written.scn";

class ScenarioRoundTrip : public ::testing::Test {
protected:
    ScenarioRoundTrip() {
        for (const char *cfg : {"Corvane.cfg", "Tessil.cfg"})
            root.Link(std::string("Config/") + cfg, std::string(VB_ROOT) + "/Config/" + cfg);
        LinkModule(root, "Corvane");
        LinkModule(root, "Tessil");
        root.Write("Config/Crate.cfg", "ClassName = Crate\nMass = 500\n");  // no module
    }
    TempDir root;
};

TEST_F(ScenarioRoundTrip, EverySectionAndEveryValueIsKept) {
    vbench::Simulation sim(root.path());
    sim.LoadScenario(SCENARIO);
    sim.RunFrame();
    EXPECT_EQ(sim.SaveScenarioText(), ReadBytes(SCENARIO));
    EXPECT_EQ(WithoutMeshFindings(sim.warnings()), std::vector<std::string>{SCENARIO + ":70: vessel Corvane-2: module Corvane takes the "
                                                       "line \"DOCKINFO 0:0,Tessil-1\" as its own, so the simulator "
                                                       "never sees it"});
    // the lines were read, not only carried
    EXPECT_EQ(sim.vessel("Crate-1").module, "");
    EXPECT_EQ(sim.vessel("Crate-1").flight.attached, "0:0,Corvane-1");
    EXPECT_EQ(sim.vessel("Corvane-1").flight.base, "Habana:1");
    EXPECT_EQ(sim.vessel("Corvane-1").flight.pos.values, (std::vector<double>{-82.4017623, 22.9971153}));
    EXPECT_EQ(sim.vessel("Corvane-1").xpdr, 112);
    EXPECT_EQ(sim.vessel("Corvane-2").afc_mode, 7);
    EXPECT_EQ(sim.vessel("Corvane-2").thrusters.at(5).level, 0.5);
    EXPECT_EQ(sim.vessel("Tessil-1").attitude_mode, ATTMODE_LIN);
    EXPECT_EQ(sim.vessel("Tessil-1").ports.at(0).other, "Corvane-2");
}

// The simulator on Windows writes CR LF, and an editor may put a byte-order mark before the
// first line. Such a file reads as the same scenario, and what the bench passes through keeps
// its line ends and mark; the ships are written with the line end of BEGIN_SHIPS.
TEST_F(ScenarioRoundTrip, LineEndsAndByteOrderMarkAreKept) {
    const std::string lf = ReadBytes(SCENARIO);
    auto crlf = [](const std::string &text) {
        std::string out;
        for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    size_t ships = lf.find("BEGIN_SHIPS\n"), after = lf.find("END_SHIPS\n") + 10;
    struct Case {
        const char *name;
        std::string text;
    } cases[] = {
        {"CR LF", crlf(lf)},
        {"CR LF and a byte-order mark", "\xEF\xBB\xBF" + crlf(lf)},
        {"a byte-order mark", "\xEF\xBB\xBF" + lf},
        {"CR LF outside the ships", crlf(lf.substr(0, ships)) + lf.substr(ships, after - ships) + crlf(lf.substr(after))},
        {"CR LF in the ships only", lf.substr(0, ships) + crlf(lf.substr(ships, after - ships)) + lf.substr(after)},
    };
    for (const Case &c : cases) {
        root.Write("Scenarios/windows.scn", c.text);
        const std::string path = root.path() + "/Scenarios/windows.scn";
        vbench::Simulation sim(root.path());
        sim.LoadScenario(path);
        sim.RunFrame();
        EXPECT_EQ(sim.SaveScenarioText(), c.text) << c.name;
        EXPECT_EQ(WithoutMeshFindings(sim.warnings()).size(), 1u) << c.name;  // the DOCKINFO the heavy ship takes
        EXPECT_EQ(sim.vessel("Corvane-1").flight.base, "Habana:1") << c.name;
        vbench::Scenario read = vbench::ReadScenario(path);
        EXPECT_EQ(read.before_ships[0].text, "BEGIN_DESC") << c.name;  // neither mark nor CR
        for (const vbench::ShipBlock &b : read.ships)
            for (const vbench::ScenarioLine &l : b.lines) EXPECT_EQ(l.text.find('\r'), std::string::npos) << c.name;
    }
}

// Values written with more digits than the simulator's own format, or in another form,
// keep their text; values that the simulator's format holds exactly are written in it.
// Keys match by prefix and in any case.
TEST_F(ScenarioRoundTrip, ValuesOutsideTheSimulatorsFormatKeepTheirText) {
    struct Case {
        const char *line;
        const char *saved;
    } cases[] = {
        {"POS 1.5 -2", "POS 1.5000000 -2.0000000"},
        {"POS 0.123456789012 1e-9", "POS 0.123456789012 1e-9"},
        {"heading 90", "HEADING 90.00"},
        {"RPOS 1e30 2.0005 -0", "RPOS 1000000000000000019884624838656.000 2.0005 -0.000"},
        {"RVEL 0.00001 0 0", "RVEL 0.00001 0.0000 0.0000"},
        {"alt 3.5", "ALT 3.500"},
        {"ELEMENTS 6678000 0.001 51.6 0 0 0 51982.5", "ELEMENTS 6678000 0.001 51.6 0 0 0 51982.5"},
    };
    for (const Case &c : cases) {
        vbench::Simulation sim(root.path());
        sim.LoadScenario(ScenarioOf("Crate-1:Crate\n  " + std::string(c.line) + "\nEND\n"));
        std::string saved = sim.SaveScenarioText();
        EXPECT_NE(saved.find("\n  " + std::string(c.saved) + "\n"), std::string::npos) << c.line << "\n" << saved;
        vbench::Simulation again(root.path());
        again.LoadScenario(vbench::ParseScenario("saved.scn", saved));
        EXPECT_EQ(again.SaveScenarioText(), saved) << c.line;
    }
}

}  // namespace
