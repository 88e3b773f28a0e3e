// Every way the files a user gives the bench can be wrong: vesselbench stops with exit
// status 1 (2 for a command line it cannot follow) and one line on standard error that
// names the file, the line where there is one, and what is wrong; it writes neither
// journal nor saved scenario, and leaves no temporary file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli_process.h"

namespace {

// Runs vesselbench on one faulty input at a time, in a fresh simulator folder, and compares its
// exit status, standard error and leftover files with what is expected. Most faults are rows of
// the table CASES, which a single parameterized test walks through; small helpers build the
// scenario text and the argument lists of those rows. The tests after it cover what a row cannot
// express: a length limit tried on both sides, file permissions, FIFOs and sparse files, and odd
// input that has to be accepted. Each test makes its own TempDir and calls MakeRoot before it
// writes its files, so no test depends on what another left behind.
typedef std::vector<std::pair<std::string, std::string>> Files;

// One row of the table. It is filled by position, so the order of the fields matters to every row,
// and a new field belongs at the end with a default value, as status has.
struct BadInput {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores only, as GoogleTest demands.
    const char *name;
    // Pairs of a path within that folder and the whole content. Empty where the fault lies in the
    // arguments alone or in something MakeRoot provides.
    Files files;                    // written into the case's own simulator folder
    // An empty list is a case too (NoCommand): the test adds nothing to it, and the program runs
    // without arguments.
    std::vector<std::string> args;  // the folder, unless named; for run a journal and a saved scenario
    // Looked for as a part of the one line, so a row may leave out the "vesselbench: " in front or
    // an ending that varies. The message for Text.so stops after "not a loadable module: " for
    // that reason.
    const char *message;            // what standard error says
    // Rows that leave it out expect 1. Not every fault in an option is a 2: a --root that does not
    // exist or a --save into a missing folder is an understood command that fails, and expects 1.
    int status = 1;
};

std::string Ships(const std::string &body) { return "BEGIN_SHIPS\n" + body + "END_SHIPS\n"; }

// A heavy ship and a scout, for events to act on.
const std::pair<std::string, std::string> PAIR{"pair.scn", "BEGIN_SHIPS\nA:Corvane\nEND\nB:Tessil\nEND\nEND_SHIPS\n"};

// Only names pair.scn: the row has to list PAIR among its files as well, or the run would stop at
// the missing scenario and never reach the events. The path of the events is relative to the
// case's folder, unless it is absolute like /dev/zero.
std::vector<std::string> RunPair(const std::string &events) { return {"run", "pair.scn", "--events", events}; }

// 7 characters and 300 more make 307, well beyond the limit of 255. The exact limit is tried in
// LineLengthTest.
const std::string LONG_LINE = "  NOTE " + std::string(300, 'x');

// Has to stay below PAIR and LONG_LINE: its rows copy them while the program starts, and objects
// of one source file are initialized in the order they are defined. Text with a NUL inside is
// built with an explicit length, since std::string would otherwise end it at the first NUL. A row
// should hold a single fault, because one line of error is expected. The steps of 1e308 s fail in
// frame 2 because two of them make 2e308, more than the largest double, about 1.8e308.
const BadInput CASES[] = {
    // the scenario
    {"ScenarioMissing", {}, {"run", "nowhere.scn"}, "vesselbench: nowhere.scn: no such file, nor at ./Scenarios/nowhere.scn"},
    {"ScenarioIsAFolder", {}, {"run", "Config"}, "Config: is a folder, not a file"},
    {"NoShipsSection", {{"a.scn", "BEGIN_DESC\nno ships\nEND_DESC\n"}}, {"run", "a.scn"}, "a.scn: no BEGIN_SHIPS section"},
    {"EmptyScenario", {{"a.scn", ""}}, {"run", "a.scn"}, "a.scn: no BEGIN_SHIPS section"},
    {"ShipsWithoutEnd", {{"a.scn", "BEGIN_SHIPS\nA:Corvane\nEND\n"}}, {"run", "a.scn"}, "a.scn:1: BEGIN_SHIPS has no END_SHIPS"},
    {"BlockWithoutEnd", {{"a.scn", Ships("A:Corvane\n  RCSMODE 1\n")}}, {"run", "a.scn"},
     "a.scn:2: the block of vessel A has no END"},
    {"BlockWithoutEndAtEndOfFile", {{"a.scn", "BEGIN_SHIPS\nA:Corvane\n  RCSMODE 1\n"}}, {"run", "a.scn"},
     "a.scn:2: the block of vessel A has no END"},
    {"VesselWithoutClass", {{"a.scn", Ships("Corvane-1\nEND\n")}}, {"run", "a.scn"},
     "a.scn:2: vessel line \"Corvane-1\" has no class (expected NAME:CLASS)"},
    {"VesselWithEmptyClass", {{"a.scn", Ships("Corvane-1:\nEND\n")}}, {"run", "a.scn"},
     "a.scn:2: vessel line \"Corvane-1:\" has no class"},
    {"TwoVesselsOfOneName", {{"a.scn", Ships("A:Corvane\nEND\nA:Tessil\nEND\n")}}, {"run", "a.scn"},
     "a.scn:4: a second vessel named A (the first is at line 2)"},
    {"VesselNameWithComma", {{"a.scn", Ships("A,B:Corvane\nEND\n")}}, {"run", "a.scn"},
     "a.scn:2: vessel name \"A,B\" may not hold blanks, ':' or ','"},
    {"UnknownClass", {{"a.scn", Ships("A:Corvane\nEND\nB:Frigate\nEND\n")}}, {"run", "a.scn"},
     "a.scn:4: unknown class Frigate: there is no class configuration file ./Config/Frigate.cfg"},
    {"ClassWithPath", {{"a.scn", Ships("A:../Config/Corvane\nEND\n")}}, {"run", "a.scn"},
     "a.scn:2: class name \"../Config/Corvane\" is not a plain name"},
    {"LineTooLong", {{"a.scn", Ships("A:Corvane\n" + LONG_LINE + "\nEND\n")}}, {"run", "a.scn"},
     "a.scn:3: line longer than 255 characters, the simulator's limit"},
    {"BinaryScenario", {{"a.scn", std::string("BEGIN_SHIPS\nA:Corv\0ane\n", 24)}}, {"run", "a.scn"},
     "a.scn:2: binary data (a NUL byte), not a text file"},
    {"ControlCharacter", {{"a.scn", Ships("A:Corvane\n  RCSMODE \a1\nEND\n")}}, {"run", "a.scn"},
     "a.scn:3: binary data (control character 0x07), not a text file"},
    {"NotUtf8", {{"a.scn", Ships("A:Corvane\n  STATUS Landed \xE9vry\nEND\n")}}, {"run", "a.scn"},
     "a.scn:3: bytes that are not UTF-8 text"},
    {"OverlongUtf8", {{"a.scn", Ships("A:Corvane\n  STATUS Landed \xE0\x80\xAF\nEND\n")}}, {"run", "a.scn"},
     "a.scn:3: bytes that are not UTF-8 text"},
    {"SurrogateInUtf8", {{"a.scn", Ships("A:Corvane\n  STATUS Landed \xED\xA0\x80\nEND\n")}}, {"run", "a.scn"},
     "a.scn:3: bytes that are not UTF-8 text"},
    {"BeyondUnicode", {{"a.scn", Ships("A:Corvane\n  STATUS Landed \xF4\x90\x80\x80\nEND\n")}}, {"run", "a.scn"},
     "a.scn:3: bytes that are not UTF-8 text"},
    {"FiveByteForm", {{"a.scn", Ships("A:Corvane\n  STATUS Landed \xF8\x88\x80\x80\x80\nEND\n")}}, {"run", "a.scn"},
     "a.scn:3: bytes that are not UTF-8 text"},
    {"ScenarioIsADevice", {}, {"run", "/dev/zero"}, "vesselbench: /dev/zero: is not a regular file but a device"},
    {"EventsAreADevice", {PAIR}, RunPair("/dev/zero"), "vesselbench: /dev/zero: is not a regular file but a device"},
    {"EventsAreAFolder", {PAIR}, RunPair("Config"), "vesselbench: Config: is a folder, not a file"},
    {"BadDefaultLine", {{"a.scn", Ships("A:Corvane\n  STATUS Landed Earth\n  PRPLEVEL 0:full\nEND\n")}}, {"run", "a.scn"},
     "a.scn:4: vessel A: PRPLEVEL entry \"0:full\" is not TANK:LEVEL"},
    {"DockedToNobody", {{"a.scn", Ships("A:Tessil\n  DOCKINFO 0:0,Z\nEND\n")}}, {"run", "a.scn"},
     "a.scn:3: vessel A: DOCKINFO names vessel Z, which the scenario does not hold"},

    // the class configuration
    {"ModuleWithPath", {{"Config/Up.cfg", "ClassName = Up\nModule = ../Modules/Corvane\n"}, {"a.scn", Ships("A:Up\nEND\n")}},
     {"run", "a.scn"}, "./Config/Up.cfg:2: module name \"../Modules/Corvane\" is not a plain name; modules load from Modules/ only"},
    {"ModuleWithDots", {{"Config/Dots.cfg", "Module = ..Corvane\n"}, {"a.scn", Ships("A:Dots\nEND\n")}}, {"run", "a.scn"},
     "./Config/Dots.cfg:1: module name \"..Corvane\" is not a plain name"},
    {"ModuleWithBackslash", {{"Config/Win.cfg", "Module = Modules\\Corvane\n"}, {"a.scn", Ships("A:Win\nEND\n")}},
     {"run", "a.scn"}, "./Config/Win.cfg:1: module name \"Modules\\Corvane\" is not a plain name"},
    {"ModuleAbsolute", {{"Config/Abs.cfg", "Module = /usr/lib/Corvane\n"}, {"a.scn", Ships("A:Abs\nEND\n")}}, {"run", "a.scn"},
     "./Config/Abs.cfg:1: module name \"/usr/lib/Corvane\" is not a plain name"},
    {"BinaryConfig", {{"Config/Bin.cfg", std::string("ClassName = Bin\nModule = Cor\0vane\n", 34)}, {"a.scn", Ships("A:Bin\nEND\n")}},
     {"run", "a.scn"}, "./Config/Bin.cfg:2: binary data (a NUL byte), not a text file"},
    {"ConfigLineTooLong", {{"Config/Long.cfg", "ClassName = " + std::string(1100, 'L') + "\n"}, {"a.scn", Ships("A:Long\nEND\n")}},
     {"run", "a.scn"}, "./Config/Long.cfg:1: line longer than 1024 characters"},

    // the module
    {"ModuleMissing", {{"Config/Gone.cfg", "ClassName = Gone\nModule = Gone\n"}, {"a.scn", Ships("A:Gone\nEND\n")}},
     {"run", "a.scn"}, "./Config/Gone.cfg:2: module Gone: no file ./Modules/Gone.so"},
    {"ModuleNotALibrary", {{"Config/Text.cfg", "Module = Text\n"}, {"Modules/Text.so", "not a library\n"}, {"a.scn", Ships("A:Text\nEND\n")}},
     {"run", "a.scn"}, "./Modules/Text.so: not a loadable module: "},
    {"ModuleLacksAnExport", {{"a.scn", Ships("A:Partial\nEND\n")}}, {"run", "a.scn"},
     "./Modules/Partial.so: module lacks the export ovcConsumeBufferedKey"},

    // the events
    {"EventsMissing", {PAIR}, RunPair("nowhere.events"), "vesselbench: nowhere.events: no such file"},
    {"EventUnknownVessel", {PAIR, {"e.ev", "# first\n1.0 C key K\n"}}, RunPair("e.ev"), "e.ev:2: no vessel named C in the scenario"},
    {"EventUnknownAction", {PAIR, {"e.ev", "1.0 A jump 3\n"}}, RunPair("e.ev"),
     "e.ev:1: unknown action \"jump\" (key, press, release, toggle, airspeed, airflow, aoa, slip, altitude, land, takeoff, dock, undock, thrust, dt, "
     "hud, panel2d, panelmouse, panelredraw, generic)"},
    {"EventUnknownKey", {PAIR, {"e.ev", "1.0 A key Q9\n"}}, RunPair("e.ev"),
     "e.ev:1: unknown key \"Q9\" (A-Z, 0-9, F1-F12, NUMPAD0-NUMPAD9, ADD, DECIMAL, DIVIDE, ESCAPE, LALT, LCONTROL, LSHIFT, "
     "MULTIPLY, NUMPADENTER, RALT, RCONTROL, RETURN, RSHIFT, SPACE, SUBTRACT, TAB, or a scan code 0x00 to 0xFF)"},
    {"EventUnknownModifier", {PAIR, {"e.ev", "1.0 A key hyper+K\n"}}, RunPair("e.ev"),
     "e.ev:1: unknown modifier \"hyper\" (ctrl, lctrl, rctrl, shift, lshift, rshift, alt, lalt, ralt)"},
    {"EventScanCodeTooBig", {PAIR, {"e.ev", "1.0 A press 0x1FF\n"}}, RunPair("e.ev"), "e.ev:1: unknown key \"0x1FF\""},
    {"EventToggleWithModifier", {PAIR, {"e.ev", "1.0 A toggle shift+K\n"}}, RunPair("e.ev"),
     "e.ev:1: toggle takes a key without modifiers, not \"shift+K\""},
    {"EventToggleUnknownKey", {PAIR, {"e.ev", "1.0 A toggle CAPSLOCKED\n"}}, RunPair("e.ev"),
     "e.ev:1: unknown key \"CAPSLOCKED\""},
    {"EventToggleWithoutKey", {PAIR, {"e.ev", "1.0 A toggle\n"}}, RunPair("e.ev"), "e.ev:1: expected toggle KEY"},
    {"EventToggleUnknownVessel", {PAIR, {"e.ev", "1.0 C toggle K\n"}}, RunPair("e.ev"),
     "e.ev:1: no vessel named C in the scenario"},
    {"EventUnknownGroup", {PAIR, {"e.ev", "1.0 A thrust sideways 1\n"}}, RunPair("e.ev"),
     "e.ev:1: unknown thruster group \"sideways\""},
    {"EventThrustLevelTooHigh", {PAIR, {"e.ev", "1.0 A thrust main 1.5\n"}}, RunPair("e.ev"),
     "e.ev:1: thrust level \"1.5\" is not a number from 0 to 1"},
    {"EventUnknownPort", {PAIR, {"e.ev", "1.0 B dock 0 A 2\n"}}, RunPair("e.ev"), "e.ev:1: A has no docking port 2"},
    {"EventPortNotANumber", {PAIR, {"e.ev", "1.0 B undock first\n"}}, RunPair("e.ev"), "e.ev:1: port \"first\" is not a port number"},
    {"EventDockToUnknownVessel", {PAIR, {"e.ev", "1.0 B dock 0 Z 0\n"}}, RunPair("e.ev"), "e.ev:1: no vessel named Z in the scenario"},
    {"EventUndockWhileFree", {PAIR, {"e.ev", "0.1 B undock 0\n"}}, RunPair("e.ev"), "e.ev:1: B port 0 is not docked"},
    {"EventPanelMouseWithoutPosition", {PAIR, {"e.ev", "1.0 A panelmouse 1 1\n"}}, RunPair("e.ev"),
     "e.ev:1: expected panelmouse AREA EVENT X Y"},
    {"EventPanelMousePositionNotANumber", {PAIR, {"e.ev", "1.0 A panelmouse 1 1 10 top\n"}}, RunPair("e.ev"),
     "e.ev:1: y \"top\" is not a whole number"},
    {"EventHudModeNotANumber", {PAIR, {"e.ev", "1.0 A hud orbit\n"}}, RunPair("e.ev"),
     "e.ev:1: HUD mode \"orbit\" is not a whole number"},
    {"EventGenericWithoutParameter", {PAIR, {"e.ev", "1.0 A generic 4096\n"}}, RunPair("e.ev"),
     "e.ev:1: expected generic MESSAGE PARAMETER"},
    {"EventTimeNotANumber", {PAIR, {"e.ev", "soon A key K\n"}}, RunPair("e.ev"), "e.ev:1: time \"soon\" is not a number"},
    // the flight state's events
    {"EventFlightUnknownVessel", {PAIR, {"e.ev", "0.5 Z land\n"}}, RunPair("e.ev"), "e.ev:1: no vessel named Z in the scenario"},
    {"EventAltitudeNotANumber", {PAIR, {"e.ev", "0.5 A altitude high\n"}}, RunPair("e.ev"),
     "e.ev:1: altitude \"high\" is not a number of metres"},
    {"EventAirflowNotANumber", {PAIR, {"e.ev", "0.5 A airflow 0 nan 100\n"}}, RunPair("e.ev"),
     "e.ev:1: airflow \"nan\" is not a speed in metres per second"},
    {"EventAirflowTooFew", {PAIR, {"e.ev", "0.5 A airflow 0 100\n"}}, RunPair("e.ev"),
     "e.ev:1: expected airflow X Y Z (metres per second in the vessel's frame)"},
    {"EventAoaTooSteep", {PAIR, {"e.ev", "0.5 A aoa 90\n"}}, RunPair("e.ev"),
     "e.ev:1: aoa \"90\" is not an angle between -90 and 90 degrees"},
    {"EventSlipNotANumber", {PAIR, {"e.ev", "0.5 A slip left\n"}}, RunPair("e.ev"),
     "e.ev:1: slip \"left\" is not an angle between -90 and 90 degrees"},
    {"EventLandWithArguments", {PAIR, {"e.ev", "0.5 A land now\n"}}, RunPair("e.ev"), "e.ev:1: expected land"},
    {"EventTimeNan", {PAIR, {"e.ev", "nan A key K\n"}}, RunPair("e.ev"), "e.ev:1: time \"nan\" is not a number"},
    // a number too large for a double is none; one too small reads as 0, which no step is
    {"EventTimeTooLarge", {PAIR, {"e.ev", "1e999 A key K\n"}}, RunPair("e.ev"), "e.ev:1: time \"1e999\" is not a number"},
    {"EventStepTooSmall", {PAIR, {"e.ev", "0 A dt 1e-400\n"}}, RunPair("e.ev"),
     "e.ev:1: step length \"1e-400\" is not a positive number"},
    // the time stays a number, in the journal and the timeline
    {"EventStepMakesTheTimeInfinite", {PAIR, {"e.ev", "0 A dt 1e308\n"}}, RunPair("e.ev"),
     "e.ev:1: a step of 1e+308 s makes the simulated time infinite in frame 2"},
    {"EventTooShort", {PAIR, {"e.ev", "1.0 A\n"}}, RunPair("e.ev"), "e.ev:1: expected TIME VESSEL ACTION ARGS..."},
    {"EventsBinary", {PAIR, {"e.ev", std::string("\x7f" "ELF\x01\x01\x01\0\0\0", 11)}}, RunPair("e.ev"),
     "e.ev:1: binary data (control character 0x7F), not a text file"},

    // the command line
    {"FramesNotANumber", {PAIR}, {"run", "pair.scn", "--frames", "many"}, "--frames takes a whole number of 0 or more", 2},
    {"StepTooSmall", {PAIR}, {"run", "pair.scn", "--dt", "1e-400"}, "--dt takes a positive number of seconds, not \"1e-400\"", 2},
    {"StepMakesTheTimeInfinite", {PAIR}, {"run", "pair.scn", "--dt", "1e308"},
     "vesselbench: --dt: a step of 1e+308 s makes the simulated time infinite in frame 2"},
    // a mistake in calling a command points to that command's help, and to the option meant
    {"UnknownOption", {PAIR}, {"run", "pair.scn", "--fast"}, "vesselbench: run: unknown option --fast; see vesselbench run --help", 2},
    {"OptionMistyped", {PAIR}, {"run", "pair.scn", "--frame", "10"},
     "vesselbench: run: unknown option --frame (did you mean --frames?); see vesselbench run --help", 2},
    {"OptionWithLettersSwapped", {PAIR}, {"run", "pair.scn", "--qiuet"},
     "vesselbench: run: unknown option --qiuet (did you mean --quiet?); see vesselbench run --help", 2},
    {"OptionWithOneDash", {PAIR}, {"run", "pair.scn", "-events", "e.ev"},
     "vesselbench: run: unknown option -events (did you mean --events?); see vesselbench run --help", 2},
    {"OptionOfAnotherCommand", {}, {"draw", "Corvane", "--json"}, "vesselbench: draw: unknown option --json; see vesselbench draw --help", 2},
    {"InspectOptionMistyped", {}, {"inspect", "Corvane", "--jsno"},
     "vesselbench: inspect: unknown option --jsno (did you mean --json?); see vesselbench inspect --help", 2},
    {"DrawOptionMistyped", {}, {"draw", "Corvane", "--ot", "out.svg"},
     "vesselbench: draw: unknown option --ot (did you mean --out?); see vesselbench draw --help", 2},
    {"ListOptionMistyped", {}, {"list", "--rot", "."},
     "vesselbench: list: unknown option --rot (did you mean --root?); see vesselbench list --help", 2},
    {"SaveIntoMissingFolder", {PAIR}, {"run", "pair.scn", "--save", "no/such/folder/x.scn"},
     "no/such/folder/x.scn: cannot be written: there is no folder no/such/folder"},
    {"JournalIsAFolder", {PAIR}, {"run", "pair.scn", "--journal", "Config"}, "Config: cannot be written: it is a folder"},
    {"InterfaceUnknown", {PAIR}, {"run", "pair.scn", "--interface", "newest"},
     "vesselbench: run: --interface takes legacy or current, not \"newest\"; see vesselbench run --help", 2},
    {"InspectInterfaceUnknown", {}, {"inspect", "Corvane", "--interface", "2006"}, "--interface takes legacy or current", 2},
    {"CurrentDateNotANumber", {{"d.scn", "BEGIN_ENVIRONMENT\n  Date MJD soon\nEND_ENVIRONMENT\n" + Ships("A:Corvane\nEND\n")}},
     {"run", "d.scn", "--interface", "current"}, "d.scn:2: Date MJD takes a number of days, not \"soon\""},
    {"UnknownCommand", {}, {"fly"}, "vesselbench: unknown command \"fly\"; see vesselbench --help", 2},
    {"CommandMistyped", {}, {"rnu", "docked"}, "vesselbench: unknown command \"rnu\" (did you mean run?); see vesselbench --help", 2},
    {"NoCommand", {}, {}, "vesselbench: no command given ('vesselbench run' runs the demo); see vesselbench --help", 2},
    {"VersionWithMore", {}, {"--version", "extra"}, "vesselbench: --version takes no arguments, not \"extra\"; see vesselbench --help", 2},
    {"VersionOfACommandWithMore", {}, {"run", "--version", "docked"},
     "vesselbench: --version takes no arguments, not \"docked\"; see vesselbench --help", 2},
    {"RunTwoScenarios", {PAIR}, {"run", "pair.scn", "docked"},
     "vesselbench: run: takes one scenario, not pair.scn and docked; see vesselbench run --help", 2},
    {"ListAnOperand", {}, {"list", "Corvane"}, "vesselbench: list: takes no class or scenario, not Corvane; see vesselbench list --help", 2},
    // an unknown class: the one of the same letters in another case, and the classes there are
    {"InspectUnknownClass", {}, {"inspect", "Frigate"},
     "vesselbench: unknown class Frigate: there is no class configuration file ./Config/Frigate.cfg "
     "(classes in ./Config: Corvane, Partial, Probe, Tessil)"},
    {"InspectWithoutClass", {}, {"inspect"},
     "vesselbench: inspect: no vessel class given ('vesselbench list' lists them); see vesselbench inspect --help", 2},
    // a --root that is not there is said first, before the scenario or class it would hold
    {"RootMissingBeforeTheScenario", {}, {"run", "nowhere.scn", "--root", "no/such"}, "vesselbench: --root no/such: no such folder"},
    {"RootMissingBeforeTheDemo", {}, {"run", "--root", "no/such"}, "vesselbench: --root no/such: no such folder"},
    {"RootMissingBeforeTheClass", {}, {"inspect", "Frigate", "--root", "no/such"}, "vesselbench: --root no/such: no such folder"},
    {"RootMissingForDraw", {}, {"draw", "Corvane", "--out", "out.svg", "--root", "no/such"},
     "vesselbench: --root no/such: no such folder"},
    {"RootMissingForList", {}, {"list", "--root", "no/such"}, "vesselbench: --root no/such: no such folder"},
    {"RootIsAFile", {PAIR}, {"run", "pair.scn", "--root", "pair.scn"}, "vesselbench: --root pair.scn: not a folder"},
    {"InspectLacksAnExport", {}, {"inspect", "Partial"}, "./Modules/Partial.so: module lacks the export ovcConsumeBufferedKey"},
    {"InspectJsonAndSvg", {}, {"inspect", "Corvane", "--json", "--svg"},
     "vesselbench: inspect: --json or --svg, not both; see vesselbench inspect --help", 2},
    {"DrawWithoutClass", {}, {"draw"}, "vesselbench: draw: no vessel class given ('vesselbench list' lists them); see vesselbench draw --help", 2},
    {"DrawUnknownClass", {}, {"draw", "Frigate", "--out", "out.svg"}, "unknown class Frigate: there is no class configuration file"},
    {"DrawIntoMissingFolder", {}, {"draw", "Corvane", "--out", "no/such/x.svg"},
     "no/such/x.svg: cannot be written: there is no folder no/such"},
    {"PlotIntoMissingFolder", {PAIR}, {"run", "pair.scn", "--plot", "no/such/p.svg"},
     "no/such/p.svg: cannot be written: there is no folder no/such"},
    {"PlotOverTheSavedScenario", {PAIR}, {"run", "pair.scn", "--plot", "out.scn"},
     "vesselbench: run: --save and --plot name the same file, out.scn; see vesselbench run --help", 2},
};

// GoogleTest finds this by its name and the namespace of BadInput, and uses it when it prints a
// parameter. Without it a failed case would show the raw bytes of the struct instead of the name
// of the row.
void PrintTo(const BadInput &c, std::ostream *os) { *os << c.name; }

// Holds nothing of its own: it gives TEST_P the type of the parameter that GetParam returns.
class BadInputTest : public ::testing::TestWithParam<BadInput> {};

// Compares whole arguments, so a mistyped option does not count as the real one: for "list --rot
// ." the test still adds a correct --root, and the line of error has to be about --rot. An option
// and its value written as one word, "--root=x", would not be found either.
bool Mentions(const std::vector<std::string> &args, const char *option) {
    for (const std::string &a : args)
        if (a == option) return true;
    return false;
}

// Completes the arguments of the row with a root, a journal and a saved scenario, runs the program
// once, and then checks both what it said and what it left in the folder. The outputs have to be
// asked for, or their absence at the end would prove nothing.
TEST_P(BadInputTest, StopsWithOneLineThatSaysWhereAndWhat) {
    const BadInput &c = GetParam();
    TempDir dir;
    MakeRoot(dir);
    // After MakeRoot, so that a row can add a class to Config or a file to Modules next to those
    // already there.
    for (const auto &f : c.files) dir.Write(f.first, f.second);
    std::vector<std::string> args = c.args;
    // The test for an empty list comes first, as args[0] must not be read from an empty vector.
    // Commands that are unknown or mistyped, such as "fly" and "rnu", and a leading --version do
    // not match and run exactly as the row gives them. Additions go to the end, so the row's own
    // words come first: "run --version docked" expects the complaint to name docked, not --root.
    if (!args.empty() && (args[0] == "run" || args[0] == "inspect" || args[0] == "draw" || args[0] == "list")) {
        // Rows about a wrong --root bring their own and keep it. The "." is also why the expected
        // messages give paths such as ./Config/Frigate.cfg.
        if (!Mentions(args, "--root")) args.insert(args.end(), {"--root", "."});
        // JournalIsAFolder names its own journal; all other runs get this one, whose absence is
        // checked below.
        if (args[0] == "run" && !Mentions(args, "--journal")) args.insert(args.end(), {"--journal", "out.jsonl"});
        // PlotOverTheSavedScenario depends on this default: the row gives only "--plot out.scn",
        // and the clash it expects arises because --save out.scn is added here. Change the name
        // and that row has to change with it.
        if (args[0] == "run" && !Mentions(args, "--save")) args.insert(args.end(), {"--save", "out.scn"});
    }

    Outcome o = RunVesselbench(args, dir.path());

    EXPECT_EQ(o.status, c.status);
    std::vector<std::string> err = o.ErrLines();
    // An ASSERT, not an EXPECT, because the lines below read err[0], which does not exist if the
    // program said nothing. On failure the whole standard error is shown.
    ASSERT_EQ(err.size(), 1u) << o.err;
    // With a start position of 0, rfind can match only at the very beginning, so this asks whether
    // the line starts with the program's name. The same words further on give npos, which is not
    // 0.
    EXPECT_EQ(err[0].rfind("vesselbench: ", 0), 0u) << err[0];
    // Found anywhere in the line. Rows whose message itself begins with "vesselbench: " therefore
    // fix the start of the line too, since the name is to stand directly before the rest.
    EXPECT_NE(err[0].find(c.message), std::string::npos) << err[0];
    // The two outputs added above, or named by the row itself. A fault that shows only once frames
    // are running, such as the time becoming infinite in frame 2, must not leave a half-written
    // one either.
    EXPECT_FALSE(dir.Exists("out.jsonl"));
    EXPECT_FALSE(dir.Exists("out.scn"));
    // Matters for the draw rows that name out.svg as their output; for the others it holds in any
    // case.
    EXPECT_FALSE(dir.Exists("out.svg"));
    EXPECT_TRUE(dir.FilesEndingIn(".tmp").empty());
}

// The empty first argument leaves out the prefix, and the function at the end names each test
// after its row instead of its index, as in
// BadInputTest.StopsWithOneLineThatSaysWhereAndWhat/EmptyScenario. That is the name to use in a
// filter to run one row alone.
INSTANTIATE_TEST_SUITE_P(, BadInputTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<BadInput> &p) { return std::string(p.param.name); });

// The simulator reads a scenario line into a buffer of 255 characters and its end: a
// line of 255 characters loads, one more is refused.
TEST(LineLengthTest, TheLongestLineTheSimulatorTakesLoads) {
    TempDir dir;
    MakeRoot(dir);
    std::string note = "  NOTE ";
    // Both sides of the limit in one folder: the second pass writes a.scn anew under the same
    // name.
    for (size_t length : {255u, 256u}) {
        // The length counts the blanks in front and leaves out the newline. The note takes 7
        // characters, so 248 letters follow for 255 and 249 for 256.
        std::string line = note + std::string(length - note.size(), 'n');
        dir.Write("a.scn", Ships("A:Tessil\n" + line + "\nEND\n"));
        // One frame is enough, as the line is judged while the scenario loads. --quiet does not
        // silence the warning that the shorter line is expected to cause on standard error.
        Outcome o = RunVesselbench({"run", "a.scn", "--root", ".", "--frames", "1", "--quiet"}, dir.path());
        if (length == 255) {
            // Success here does not mean silence: the run goes on and the ignored line is
            // reported, quoted without its leading blanks.
            EXPECT_EQ(o.status, 0) << o.err;
            // the line reached the simulator, which does not know it
            EXPECT_NE(o.err.find("a.scn:3: vessel A: line \"NOTE n"), std::string::npos) << o.err;
            // Begins with the quote that closes the repeated line. The letters in between are not
            // compared.
            EXPECT_NE(o.err.find("\" ignored, as the simulator ignores it"), std::string::npos) << o.err;
        } else {
            EXPECT_EQ(o.status, 1);
            EXPECT_NE(o.err.find("a.scn:3: line longer than 255 characters"), std::string::npos) << o.err;
        }
    }
}

// The file exists and its text is valid, so the only thing that can stop the run is the missing
// permission. The message has to differ from the one for a file that is not there.
TEST(UnreadableFileTest, AScenarioThatCannotBeReadIsNamed) {
    // Permission bits do not keep root from reading, so the run would succeed and the test would
    // fail for no fault of the program, for instance in a container that runs as root.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempDir dir;
    MakeRoot(dir);
    dir.Write("a.scn", Ships("A:Corvane\nEND\n"));
    // If the mode could not be changed the file would stay readable, and the checks below would
    // blame the program for it.
    ASSERT_EQ(chmod((dir / "a.scn").c_str(), 0), 0);
    Outcome o = RunVesselbench({"run", "a.scn", "--root", "."}, dir.path());
    EXPECT_EQ(o.status, 1);
    // Equality over all of standard error, so a second line or a further detail fails the test as
    // well.
    EXPECT_EQ(o.err, "vesselbench: a.scn: cannot be read\n");
}

}  // namespace

namespace {

// Files that could be read forever, or that are far too large, are refused at once,
// before a byte of them is read: a FIFO with no writer would block the run. A file under
// /proc tells a size of 0, yet holds text: it is read to its end, and judged as any file.
TEST(InputKindTest, FifosAndHugeFilesAreRefusedBeforeReadingAndProcFilesRead) {
    TempDir dir;
    MakeRoot(dir);
    // Nothing in this test opens either FIFO for writing. If the program opened one in the
    // ordinary blocking way it would hang here, not fail, so a test that never ends points to this
    // check.
    ASSERT_EQ(mkfifo((dir / "fifo.scn").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "fifo.events").c_str(), 0600), 0);
    // Created empty first, because truncate changes the size of an existing file and does not make
    // one.
    dir.Write("huge.scn", "");
    // 64 << 20 is 67108864 bytes, and one more gives the 67108865 in the expected message: the
    // smallest size that is refused.
    ASSERT_EQ(truncate((dir / "huge.scn").c_str(), (64 << 20) + 1), 0);  // sparse: no disk used
    dir.Write("a.scn", Ships("A:Corvane\nEND\n"));
    // The path is an ordinary name inside Config and only its target is a device, so the kind of
    // file has to be judged after following the link. The vessel of class Zero in the next file
    // leads the program to it.
    dir.Link("Config/Zero.cfg", "/dev/zero");
    dir.Write("zero.scn", Ships("A:Zero\nEND\n"));
    // Unlike the rows of CASES, message is here the complete line, without its newline. The events
    // cases use a.scn, a valid scenario, so that the run gets as far as the events. The two /proc
    // cases are refused for their text, not their kind or size, which shows that they were read:
    // the status text has no ships section, and the process name in comm is too short to be an
    // event.
    struct Case {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"run", "fifo.scn"}, "vesselbench: fifo.scn: is not a regular file but a FIFO"},
        {{"run", "a.scn", "--events", "fifo.events"}, "vesselbench: fifo.events: is not a regular file but a FIFO"},
        {{"run", "huge.scn"}, "vesselbench: huge.scn: is 67108865 bytes, more than the 64 MiB that vesselbench reads"},
        {{"run", "zero.scn"}, "vesselbench: ./Config/Zero.cfg: is not a regular file but a device"},
        {{"run", "/proc/self/status"}, "vesselbench: /proc/self/status: no BEGIN_SHIPS section"},
        {{"run", "a.scn", "--events", "/proc/self/comm"},
         "vesselbench: /proc/self/comm:1: expected TIME VESSEL ACTION ARGS..."},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = c.args;
        // No journal or saved scenario is asked for here; only the refusal itself is checked.
        args.insert(args.end(), {"--root", "."});
        Outcome o = RunVesselbench(args, dir.path());
        EXPECT_EQ(o.status, 1);
        // Comparing the whole text also proves that there is just one line, so the lines need no
        // counting.
        EXPECT_EQ(o.err, std::string(c.message) + "\n");
    }
}

// A UTF-8 byte-order mark at the start of a scenario, events or class file is no error.
TEST(InputKindTest, AByteOrderMarkIsAccepted) {
    TempDir dir;
    MakeRoot(dir);
    // Kept as a string of its own and joined with +. Written directly before the text in one
    // literal, the escape \xBF would take in the letters that follow, as the B and E of
    // BEGIN_SHIPS and the C of ClassName are hexadecimal digits.
    const std::string BOM = "\xEF\xBB\xBF";
    // The mark stands right before the first key. The class is called Marked and its module
    // Corvane, so the vessel loads only if the text of this file was understood and not just the
    // file name found.
    dir.Write("Config/Marked.cfg", BOM + "ClassName = Marked\nModule = Corvane\n");
    dir.Write("a.scn", BOM + Ships("A:Marked\nEND\n"));
    dir.Write("a.events", BOM + "0.1 A key K\n");
    // Not --quiet, since the check at the end reads the key press from standard output. The event
    // is due at 0.1 s, so the frames have to reach that time.
    Outcome o = RunVesselbench({"run", "a.scn", "--events", "a.events", "--root", ".", "--frames", "10"}, dir.path());
    EXPECT_EQ(o.status, 0) << o.err;
    // Apart from what WithoutMeshFindings takes out, nothing may be said: a warning about a first
    // line that was not recognized would show up here, even with exit status 0.
    EXPECT_EQ(WithoutMeshFindings(o.err), "");
    // Proves that the marked events file was carried out, not merely accepted: its only event is
    // on the very line that holds the mark.
    EXPECT_NE(o.out.find("key K: press taken"), std::string::npos) << o.out;
}

// A number too small for a double reads as the value it rounds to, 0 with its sign, in the
// scenario and in the events alike, as one just large enough reads as a subnormal.
TEST(InputKindTest, NumbersTooSmallForADoubleReadAsZero) {
    TempDir dir;
    MakeRoot(dir);
    // The smallest double above zero is about 4.9e-324. 1e-400 lies below half of it and becomes
    // 0, -1e-400 becomes -0, and 1e-320 can still be held, with reduced precision. Contrast 1e999
    // in CASES, which is refused as no number at all.
    dir.Write("a.scn", Ships("A:Tessil\n  STATUS Orbiting Earth\n  RPOS 1e-400 -1e-400 1e-320\nEND\n"));
    // A time that rounds to 0 is valid and due at the start. The same number as a step length is
    // refused in CASES, because a step has to be greater than 0.
    dir.Write("a.events", "1e-400 A key G\n");
    // A single frame suffices for an event at time 0, and --save gives a way to see how the three
    // numbers were read.
    Outcome o = RunVesselbench({"run", "a.scn", "--events", "a.events", "--root", ".", "--frames", "1", "--save", "out.scn"},
                               dir.path());
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(WithoutMeshFindings(o.err), "");
    EXPECT_NE(o.out.find("    0.000  A  key G: press taken"), std::string::npos) << o.out;
    // The newlines at both ends make this match the whole line, with nothing before or after it.
    // The minus sign shows that the sign of zero survives loading and saving, and 1e-320 that the
    // subnormal was not flushed to 0.
    EXPECT_NE(dir.Read("out.scn").find("\n  RPOS 0.000 -0.000 1e-320\n"), std::string::npos) << dir.Read("out.scn");
}

}  // namespace
