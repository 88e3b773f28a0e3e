// A scenario as the simulator writes it, with every section and every kind of vessel line:
// run and saved again, it comes back line for line with every value kept.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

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

// The saved lines of a text are each as long as the simulator's reader takes at most, and
// the text loads back and saves again unchanged.
void ExpectLoadsBackWithinTheLineLimit(const std::string &root, const std::string &saved, const std::string &what) {
    std::istringstream lines(saved);
    for (std::string l; std::getline(lines, l);)
        EXPECT_LE(l.size(), (size_t)vbench::SCENARIO_LINE_MAX) << what << ": \"" << l << "\"";
    vbench::Simulation again(root);
    again.LoadScenario(vbench::ParseScenario("saved.scn", saved));
    EXPECT_EQ(again.SaveScenarioText(), saved) << what;
}

std::string FixedText(double v, int digits) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// A value whose fixed-point form would make its line longer than the simulator reads is
// written in its shortest exact form, and so are the others on that line where that is
// shorter; a line that fits keeps the simulator's form, however long.
TEST_F(ScenarioRoundTrip, HugeValuesKeepTheLineWithinTheReadersLimit) {
    struct Case {
        std::string line;
        std::string saved;
    } cases[] = {
        {"POS 1e300 0", "POS 1e+300 0"},
        {"HEADING -1e300", "HEADING -1e+300"},
        {"ALT 1.7976931348623157e308", "ALT 1.7976931348623157e+308"},
        {"RPOS 1e300 2.0005 -0", "RPOS 1e+300 2.0005 -0"},
        {"RVEL 0 1e300 0.5", "RVEL 0 1e+300 0.5"},
        {"AROT 1e300 1e300 1e300", "AROT 1e+300 1e+300 1e+300"},
        {"VROT 0 0 -1e300", "VROT 0 0 -1e+300"},
        {"RPOS 1e80 1e300 1", "RPOS 1e+80 1e+300 1"},
        {"RPOS 1e80 1e80 1", "RPOS " + FixedText(1e80, 3) + " " + FixedText(1e80, 3) + " 1.000"},
    };
    for (const Case &c : cases) {
        vbench::Simulation sim(root.path());
        sim.LoadScenario(ScenarioOf("Crate-1:Crate\n  " + c.line + "\nEND\n"));
        std::string saved = sim.SaveScenarioText();
        EXPECT_NE(saved.find("\n  " + c.saved + "\n"), std::string::npos) << c.line << "\n" << saved;
        ExpectLoadsBackWithinTheLineLimit(root.path(), saved, c.line);
    }
}

// A line kept as read that is as long as the reader takes, or nearly, is written with as
// much of the block's indentation as leaves it so: the reader trims the blanks off anyway.
TEST_F(ScenarioRoundTrip, ALongLineKeptAsReadStaysWithinTheLimit) {
    for (size_t length : {252u, 253u, 254u, 255u}) {
        std::string line = "ELEMENTS " + std::string(length - 9, '1');
        vbench::Simulation sim(root.path());
        sim.LoadScenario(ScenarioOf("Crate-1:Crate\n" + line + "\nEND\n"));
        std::string saved = sim.SaveScenarioText();
        std::string indent(std::min<size_t>(2, vbench::SCENARIO_LINE_MAX - length), ' ');
        EXPECT_NE(saved.find("\n" + indent + line + "\n"), std::string::npos) << length << "\n" << saved;
        ExpectLoadsBackWithinTheLineLimit(root.path(), saved, std::to_string(length));
    }
}

// A level that six decimals would change is written in its shortest exact form: 0.0000001
// would be saved as 0 and lost on the next save. Others keep the simulator's six decimals.
TEST_F(ScenarioRoundTrip, LevelsThatSixDecimalsWouldChangeKeepTheirValue) {
    struct Case {
        const char *line;
        const char *saved;
    } cases[] = {
        {"THLEVEL 5:0.0000001", "5:1e-07"},
        {"THLEVEL 5:0.1234567", "5:0.1234567"},
        {"THLEVEL 5:0.5", "5:0.500000"},
        {"THLEVEL 5:0.123456", "5:0.123456"},
        {"PRPLEVEL 0:0.0000001", "0:1e-07"},
        {"PRPLEVEL 0:0.25", "0:0.250000"},
    };
    for (const Case &c : cases) {
        vbench::Simulation sim(root.path());
        sim.LoadScenario(ScenarioOf("Corvane-1:Corvane\n  STATUS Orbiting Earth\n  " + std::string(c.line) + "\nEND\n"));
        std::string saved = sim.SaveScenarioText();
        std::string key = std::string(c.line).substr(0, std::string(c.line).find(' '));
        std::string::size_type at = saved.find("\n  " + key + " ");
        ASSERT_NE(at, std::string::npos) << c.line << "\n" << saved;
        std::string written = saved.substr(at + 3, saved.find('\n', at + 1) - at - 3);
        EXPECT_NE((" " + written + " ").find(" " + std::string(c.saved) + " "), std::string::npos) << c.line << ": " << written;
        ExpectLoadsBackWithinTheLineLimit(root.path(), saved, c.line);
    }
}

}  // namespace
