// The heavy ship's scenario block: the simulator's own lines, then "DOCK status position".
#include <clocale>

#include "bench_fixture.h"

namespace {

class CorvaneScenario : public BenchTest {
protected:
    std::vector<std::string> LoadBlock(const std::string &lines) {
        Load("Corvane-1:Corvane\n" + lines + "END\n");
        return SavedBlock("Corvane-1");
    }
};

TEST_F(CorvaneScenario, DockLineIsReadAsWritten) {
    struct Case {
        std::string lines;
        const char *saved;
    } cases[] = {
        {"", "DOCK 0 0.0000"},
        {"  DOCK 1 1.0\n", "DOCK 1 1.0000"},
        {"  DOCK 3 0.45678\n", "DOCK 3 0.4568"},
        {"  dock 3 0.5\n", "DOCK 3 0.5000"},
        {"  Dock 2\n", "DOCK 2 0.0000"},                     // status only
        {"  DOCK12 0.5\n", "DOCK 12 0.5000"},               // no blank after the key
        {"  DOCK\n", "DOCK 0 0.0000"},                       // key only
        {"  DOCKED 1 1\n", "DOCK 0 0.0000"},                 // the key, then letters: nothing read
        {"  DOC 1 0.5\n", "DOCK 0 0.0000"},                  // not the key: the simulator's line
        {"  DOCX 1 0.5\n", "DOCK 0 0.0000"},
        {"  DOC\n", "DOCK 0 0.0000"},
        {"  XOCK 1 0.5\n", "DOCK 0 0.0000"},
        {"  DOCK 1 0.2\n  DOCK 3\n", "DOCK 3 0.2000"},       // the later line wins field by field
        {"  DOCK +2 -0.25\n", "DOCK 2 -0.2500"},
        {"  DOCK 1 x\n", "DOCK 1 0.0000"},
        {"  DOCK 1 0x1p-2\n", "DOCK 1 0.2500"},
        {"  DOCK 1 0X1P-2\n", "DOCK 1 0.2500"},
        {"  DOCK 1 0xA.Cp0\n", "DOCK 1 10.7500"},
        {"  DOCK 1 0Xa.cP+1\n", "DOCK 1 21.5000"},
        {"  DOCK 1 0x.8\n", "DOCK 1 0.5000"},
        {"  DOCK 1 0X1G\n", "DOCK 1 1.0000"},          // the scan stops at the first letter that is no hex digit
        {"  DOCK 3 1E-1\n", "DOCK 3 0.1000"},
        {"  DOCK 3 1e-1\n", "DOCK 3 0.1000"},
        {"  DOCK 3 2.5e\n", "DOCK 3 2.5000"},            // an exponent marker without digits is not read
        {"  DOCK 3 0x\n", "DOCK 3 0.0000"},              // the 0 before x
        {"  DOCK 3 .25\n", "DOCK 3 0.2500"},
        {"  DOCK 3 +-1\n", "DOCK 3 0.0000"},
        {"  DOCK 3 " + std::string(200, '0') + ".25\n", "DOCK 3 0.2500"},
        // Numbers that do not fit or are not finite count as unreadable fields, where "%d%lf"
        // would give a clamped status, NaN or an infinity: a position that is not a finite
        // number would leave the mechanism unable to move, so the old one is kept.
        {"  DOCK 2147483648 0.5\n", "DOCK 0 0.0000"},
        {"  DOCK -2147483648 0.5\n", "DOCK -2147483648 0.5000"},
        {"  DOCK 99999999999999999999 0.5\n", "DOCK 0 0.0000"},
        {"  DOCK 3 nan\n", "DOCK 3 0.0000"},
        {"  DOCK 3 inf\n", "DOCK 3 0.0000"},
        {"  DOCK 3 -infinity\n", "DOCK 3 0.0000"},
        {"  DOCK 3 1e999\n", "DOCK 3 0.0000"},
        {"  DOCK 3 0.5\n  DOCK 2 nan\n", "DOCK 2 0.5000"},
    };
    for (const Case &c : cases) {
        sim.reset(new vbench::Simulation(VB_ROOT));
        EXPECT_EQ(LoadBlock(c.lines).back(), c.saved) << "block: " << c.lines;
    }
}

TEST_F(CorvaneScenario, OtherLinesGoToTheSimulatorInOrder) {
    std::vector<std::string> saved = LoadBlock("  STATUS Orbiting Earth\n  DOCK 1 1\n  RCSMODE 2\n  PRPLEVEL 0:0.5\n");
    EXPECT_EQ(Calls("ovcLoadStateEx", 0, "Corvane-1"),
              (std::vector<std::string>{
                  R"(oapiReadScenario_nextline ["file"] -> [true,"STATUS Orbiting Earth"])",
                  R"(ParseScenarioLineEx ["STATUS Orbiting Earth","status"])",
                  R"(oapiReadScenario_nextline ["file"] -> [true,"DOCK 1 1"])",
                  R"(oapiReadScenario_nextline ["file"] -> [true,"RCSMODE 2"])",
                  R"(ParseScenarioLineEx ["RCSMODE 2","status"])",
                  R"(oapiReadScenario_nextline ["file"] -> [true,"PRPLEVEL 0:0.5"])",
                  R"(ParseScenarioLineEx ["PRPLEVEL 0:0.5","status"])",
                  R"(oapiReadScenario_nextline ["file"] -> [false])",
                  "SetAnimState [0,1] -> true",
                  "SetAnimState [1,0] -> true",
              }));
    // the default lines come first, the ship's own line last
    EXPECT_EQ(saved, (std::vector<std::string>{"STATUS Orbiting Earth", "RCSMODE 2",
                                               "PRPLEVEL 0:0.500000", "NAVFREQ 0 0 0 0",
                                               "XPDR 0", "DOCK 1 1.0000"}));
    EXPECT_EQ(Calls("ovcSaveState", 0, "Corvane-1"),
              (std::vector<std::string>{R"(SaveDefaultState ["file"])",
                                        R"(oapiWriteScenario_string ["file","DOCK","1 1.0000"])"}));
}

TEST_F(CorvaneScenario, SavedMechanismResumesAfterLoading) {
    Load("Corvane-1:Corvane\n  DOCK 3 0.4\nEND\n");
    sim->SetStep(0.5);
    sim->RunFrame();  // 0.4 + 0.1
    sim->Run(3);      // rotors advanced too
    std::string text = sim->SaveScenarioText();

    vbench::MemoryJournal j;
    vbench::Simulation again(VB_ROOT);
    again.AddJournal(&j);
    again.LoadScenario(vbench::ParseScenario("saved.scn", text));
    EXPECT_EQ(CallsIn(j.records, "ovcLoadStateEx", 0, "Corvane-1").back(), "SetAnimState [1,0] -> true");
    again.SetStep(0.5);
    again.Run(6);  // the rest of 0.8 at 0.1 per frame, then the frame that turns it open
    auto without_lamp_levels = [](std::string t) {  // the strobes' thruster levels move on
        std::string::size_type at = t.find("  THLEVEL");
        if (at != std::string::npos) t.erase(at, t.find('\n', at) + 1 - at);
        return t;
    };
    EXPECT_EQ(without_lamp_levels(again.SaveScenarioText()),
              without_lamp_levels(text.replace(text.find("DOCK 3 0.8000"), 13, "DOCK 1 1.0000")));
    // the rotors started again from 0
    EXPECT_EQ(CallsIn(j.records, "ovcTimestep", 1, "Corvane-1")[3], "SetAnimState [1,0.4] -> true");
}

// Ordinary positions keep four decimals; one whose fixed-point text would make the saved
// line longer than the simulator reads is written in a form that fits and reads back exactly.
TEST_F(CorvaneScenario, SavedDockLineFitsOneScenarioLine) {
    struct Case {
        const char *line;
        const char *value;  // null: the fixed-point form, which makes a saved line of `length`
        size_t length;
    } cases[] = {
        {"  DOCK 1 1e200\n", nullptr, 214},  // 201 digits: still fixed-point
        // the longest line the simulator reads is 255 characters
        {"  DOCK 1 2e239\n", nullptr, 254},
        {"  DOCK 1 2e240\n", nullptr, 255},
        {"  DOCK 1 2e241\n", "1 2e+241", 15},
        {"  DOCK -1 2e239\n", nullptr, 255},
        {"  DOCK -10 2e239\n", "-10 2e+239", 17},
        {"  DOCK 1 1e300\n", "1 1e+300", 15},
        {"  DOCK 1 1.2345678901234567e300\n", "1 1.2345678901234567e+300", 32},
        {"  DOCK -2147483648 -1.7e308\n", "-2147483648 -1.7e+308", 28},
        {"  DOCK 0 1e-400\n", "0 0.0000", 15},  // too small for a double: 0, as %lf reads it
        {"  DOCK 2 -4.9e-324\n", "2 -0.0000", 16},
    };
    for (const Case &c : cases) {
        sim.reset(new vbench::Simulation(VB_ROOT));
        journal.records.clear();
        sim->AddJournal(&journal);
        Load(std::string("Corvane-1:Corvane\n") + c.line + "END\n");
        std::string text = sim->SaveScenarioText();
        std::vector<std::string> writes = Calls("ovcSaveState", 0, "Corvane-1");
        ASSERT_EQ(writes.size(), 2u);
        std::string value = writes[1].substr(writes[1].find("\"DOCK\",\"") + 8);
        value.erase(value.rfind("\"]"));
        if (c.value) EXPECT_EQ(value, c.value) << c.line;
        else EXPECT_EQ(value.substr(value.size() - 5), ".0000") << c.line;
        EXPECT_EQ(std::string("  DOCK ").size() + value.size(), c.length) << c.line;
        // the saved scenario loads, and saves to the same text again
        vbench::Simulation again(VB_ROOT);
        again.LoadScenario(vbench::ParseScenario("saved.scn", text));
        EXPECT_EQ(again.SaveScenarioText(), text) << c.line;
    }
}

// The position reads and writes the same whatever decimal point the C locale uses.
TEST_F(CorvaneScenario, DockPositionIgnoresTheLocalesDecimalPoint) {
    const char *comma_locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "ru_RU.UTF-8"};
    std::string was = std::setlocale(LC_NUMERIC, nullptr);
    const char *found = nullptr;
    for (const char *name : comma_locales)
        if (std::setlocale(LC_NUMERIC, name) && std::string(std::localeconv()->decimal_point) == ",") {
            found = name;
            break;
        }
    if (!found) {
        std::setlocale(LC_NUMERIC, was.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    struct Case {
        const char *lines;
        const char *saved;
    } cases[] = {
        {"  DOCK 3 0.5\n", "DOCK 3 0.5000"},
        {"  DOCK 3 0,5\n", "DOCK 3 0.0000"},  // the scan stops at the comma
        {"  DOCK 1 0x1.8p-1\n", "DOCK 1 0.7500"},
        {"  DOCK 1 1.2345678901234567e300\n", "DOCK 1 1.2345678901234567e+300"},
    };
    // the line is written with a point too, whether the locale is still set while saving
    for (const char *saving : {"C", found})
        for (const Case &c : cases) {
            std::setlocale(LC_NUMERIC, found);
            sim.reset(new vbench::Simulation(VB_ROOT));
            Load("Corvane-1:Corvane\n" + std::string(c.lines) + "END\n");
            std::setlocale(LC_NUMERIC, saving);
            EXPECT_EQ(SavedBlock("Corvane-1").back(), c.saved) << found << " saving in " << saving << ": " << c.lines;
        }
    std::setlocale(LC_NUMERIC, was.c_str());
}

}  // namespace
