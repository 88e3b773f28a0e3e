// The calls of the simulator's simpler stock vessels, through the fixture Stock (a VESSEL3
// with InitModule and ExitModule, its class file in Config/Vessels/) under the current
// releases' interface: the set-up calls and what the bench keeps of them, the library's
// lifetime, focus, deletion at the end of a frame, the drag helpers, VESSEL3's virtual table,
// VESSEL3's own callbacks (the radiation force, the HUD, the panels, messages), what a
// scenario's vessels are told once they all exist, and the faults of a module that breaks the
// rules.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "bench_fixture.h"
#include "vesselbench/classes.h"
#include "vesselbench/error.h"

namespace {

using Texts = std::vector<std::string>;

// Every callback and call of the journal, as "frame vessel fn args -> ret".
Texts Lines(const std::vector<vbench::CallRecord> &records) {
    Texts out;
    for (const vbench::CallRecord &r : records)
        out.push_back(std::to_string(r.frame) + " " + r.vessel + " " + (r.callback ? "* " : "") + CallText(r));
    return out;
}

// The lines of the journal that begin with one of the prefixes, in order.
Texts Only(const Texts &lines, const Texts &prefixes) {
    Texts out;
    for (const std::string &l : lines)
        for (const std::string &p : prefixes)
            if (l.rfind(p, 0) == 0) {
                out.push_back(l);
                break;
            }
    return out;
}

// The saved line of a vessel that starts with key, or "".
std::string SavedLine(vbench::Simulation &sim, const std::string &vessel, const std::string &key) {
    vbench::Scenario saved = vbench::ParseScenario("saved.scn", sim.SaveScenarioText());
    for (const vbench::ShipBlock &b : saved.ships)
        if (b.name == vessel)
            for (const vbench::ScenarioLine &l : b.lines)
                if (l.text.rfind(key, 0) == 0) return l.text;
    return std::string();
}

struct StockRun {
    vbench::MemoryJournal journal;
    vbench::Simulation sim{VB_FIXTURE_ROOT};
    explicit StockRun(const std::string &ships, bool radiation_pressure = false, const std::string &before_ships = "") {
        sim.SetInterface(vbench::Interface::Current);
        sim.SetRadiationPressure(radiation_pressure);
        sim.AddJournal(&journal);
        sim.LoadScenario(vbench::ParseScenario("test.scn", before_ships + "BEGIN_SHIPS\n" + ships + "END_SHIPS\n"));
    }
    Texts lines() const { return Lines(journal.records); }
};

TEST(StockVessel, SetUpCallsAreRecordedAndKept) {
    StockRun run("S:Stock\nEND\n");
    Texts setup = CallsIn(run.journal.records, "clbkSetClassCaps", 0, "S");
    const Texts expected = {
        "ClearMeshes []",
        "ClearExhaustRefs []",
        "ClearAttExhaustRefs []",
        "ClearPropellantResources []",
        "ClearThrusterDefinitions []",
        "SetSize [2]",
        "SetCOG_elev [1.25]",
        "SetPitchMomentScale [0]",
        "SetYawMomentScale [0.0001]",
        "CreatePropellantResource [10,-1,1] -> \"tank:1\"",
        "CreateThruster [[0,0,-1],[0,0,1],981,\"tank:1\",3000,0,101400] -> \"thruster:1\"",
        "CreateThrusterGroup [[\"thruster:1\"],1,0] -> \"group:1\"",
        "AddExhaust [\"thruster:1\",0.2,0.01,null] -> 0",
        "AddExhaust [\"thruster:1\",1,0.1,0.5,null] -> 1",
        "SetTouchdownPoints [[{\"pos\":[0,-1,2],\"stiffness\":100000,\"damping\":100,\"mu\":0.5,\"mu_lng\":0.1},"
        "{\"pos\":[-1,-1,-1],\"stiffness\":100000,\"damping\":100,\"mu\":0.5,\"mu_lng\":0},"
        "{\"pos\":[1,-1,-1],\"stiffness\":100000,\"damping\":100,\"mu\":0.5,\"mu_lng\":0},"
        "{\"pos\":[0,1,-1],\"stiffness\":20000,\"damping\":100,\"mu\":3,\"mu_lng\":0}],4]",
        "AddMesh [\"Stock\",null] -> 0",
        "SetMeshVisibilityMode [0,5]",
        "SetDockParams [[0,1,0],[0,1,0],[0,0,1]]",
        "CreateAttachment [false,[0,-1,0],[0,-1,0],[0,0,1],\"PAYLOAD_POINT\",false] -> \"attachment:1\"",
        "CreateAttachment [true,[0,1,0],[0,1,0],[0,0,-1],\"HOOK\",true] -> \"attachment:2\"",
    };
    EXPECT_EQ(setup, expected);

    const vbench::VesselState &s = run.sim.vessel("S");
    ASSERT_EQ(s.touchdown.size(), 4u);
    EXPECT_EQ(s.touchdown[1].mu_lng, 0) << "a member the brace list leaves out is 0";
    EXPECT_EQ(s.touchdown[3].stiffness, 2e4);
    // the plane of the first three points: 1 m below the origin, whatever SetCOG_elev said
    EXPECT_DOUBLE_EQ(s.cog_elev, 1.0);
    EXPECT_EQ(s.yaw_moment_scale, 1e-4);
    ASSERT_EQ(s.meshes.size(), 1u);
    EXPECT_TRUE(s.meshes[0].loaded);
    EXPECT_EQ(s.meshes[0].visibility, MESHVIS_EXTERNAL | MESHVIS_VC);
    ASSERT_EQ(s.exhausts.size(), 2u);
    for (const vbench::Exhaust &x : s.exhausts) EXPECT_TRUE(x.on_thruster);
    // at the thruster, against its thrust; the second moved 0.5 m along the flame
    EXPECT_EQ(s.exhausts[0].pos.z, -1);
    EXPECT_EQ(s.exhausts[0].dir.z, -1);
    EXPECT_EQ(s.exhausts[1].pos.z, -1.5);
    ASSERT_EQ(s.attachments.size(), 2u);
    EXPECT_EQ(s.attachments[0].id, "PAYLOAD_") << "the simulator keeps 8 characters";
    EXPECT_FALSE(s.attachments[0].toparent);
}

// The simulator looks in Config/Vessels/ first; the first Module line with a name counts, and
// END_PARSE ends the search.
TEST(StockClassFile, FoundInConfigVesselsFirst) {
    TempDir root;
    root.Write("Config/Vessels/X.cfg", "Module =\nModule = Stock ; the first with a name\nEND_PARSE\nModule = Z\n");
    root.Write("Config/X.cfg", "Module = Other\n");
    root.Write("Config/Y.cfg", "Module = Other\n");
    EXPECT_EQ(vbench::ClassConfigPath(root.path(), "X"), root / "Config/Vessels/X.cfg");
    EXPECT_EQ(vbench::ClassConfigPath(root.path(), "Y"), root / "Config/Y.cfg");
    std::vector<vbench::ClassListing> classes = vbench::ListClasses(root.path());
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].name, "X");
    EXPECT_EQ(classes[0].module, "Stock");
    EXPECT_EQ(classes[1].module, "Other");
}

// The generic items, read after the module's set-up (here: a class without a module).
TEST(StockClassFile, ItemsOverrideTheSetUp) {
    TempDir root;
    root.Write("Config/Vessels/Crate.cfg",
               "ClassName = Crate\nSize = 3.5\nMass = 500 ; kg\nInertia = 1 2 3\nCW = 0.2 0.4 0.6 0.8\n"
               "CrossSections = 4 5 6\nRotResistance = 0.1 0.2 0.3\nCameraOffset = 0 1 0\nWingAspect = 2\n"
               "WingEffectiveness = 3\nTouchdownPoints = 0 -1.5 2 -1 -1.5 -1 1 -1.5 -1\nEnableXPDR = TRUE\n"
               "DockRef = 0 1 0\nDockDir = 0 1 0\nDockRot = 0 0 1\nPropellantResource1 = 100\n"
               "PropellantResource2 = 50 0.5\nPropellantResource4 = 10\nMeshName = Crate\n");
    root.Write("Meshes/Crate.msh", ReadBytes(std::string(VB_FIXTURE_ROOT) + "/Meshes/Stock.msh"));
    vbench::Simulation sim(root.path());
    sim.CreateVessel("C", "Crate");
    const vbench::VesselState &s = sim.vessel("C");
    EXPECT_EQ(s.size, 3.5);
    EXPECT_EQ(s.empty_mass, 500);
    EXPECT_EQ(s.pmi.z, 3);
    EXPECT_EQ(s.cw[3], 0.8);
    EXPECT_EQ(s.cross_sections.x, 4);
    EXPECT_EQ(s.rot_drag.y, 0.2);
    EXPECT_EQ(s.camera_offset.y, 1);
    EXPECT_EQ(s.wing_aspect, 2);
    EXPECT_EQ(s.wing_effectiveness, 3);
    ASSERT_EQ(s.touchdown.size(), 3u);
    EXPECT_EQ(s.touchdown[0].pos.z, 2);
    EXPECT_DOUBLE_EQ(s.cog_elev, 1.5);
    EXPECT_TRUE(s.transponder);
    ASSERT_EQ(s.ports.size(), 1u);
    EXPECT_EQ(s.ports[0].rot.z, 1);
    ASSERT_EQ(s.tanks.size(), 2u) << "up to the first number missing";
    EXPECT_EQ(s.tanks[1].max_mass, 50);
    EXPECT_EQ(s.tank_efficiency[1], 0.5);
    ASSERT_EQ(s.meshes.size(), 1u);
    EXPECT_TRUE(s.meshes[0].loaded);
}

TEST(StockClassFile, AValueThatIsNoNumberIsNamed) {
    for (const char *bad : {"Size = big\n", "Inertia = 1 2\n", "EnableXPDR = yes\n", "MeshName = Nowhere\n",
                            "PropellantResource1 = 1 2 3\n"}) {
        TempDir root;
        root.Write("Config/Crate.cfg", std::string("ClassName = Crate\n") + bad);
        vbench::Simulation sim(root.path());
        try {
            sim.CreateVessel("C", "Crate");
            ADD_FAILURE() << bad;
        } catch (const vbench::BenchError &e) {
            const std::string said = e.what();
            EXPECT_NE(said.find("Crate.cfg:2: "), std::string::npos) << said;
            EXPECT_EQ(said.find('\n'), std::string::npos) << said;
        }
    }
}

// What a vessel whose module sets nothing starts from.
TEST(StockVessel, StartsFromTheSimulatorsDefaults) {
    vbench::Simulation sim(VB_FIXTURE_ROOT);
    sim.SetInterface(vbench::Interface::Current);
    sim.CreateVessel("M", "Minimal");
    const vbench::VesselState &s = sim.vessel("M");
    EXPECT_EQ(s.size, 10);
    EXPECT_EQ(s.empty_mass, 1000);
    EXPECT_EQ(s.cross_sections.y, 20);
    EXPECT_EQ(s.cw[0], 0.1);
    EXPECT_EQ(s.cw[1], 0.3);
    EXPECT_EQ(s.wing_effectiveness, 2.8);
    EXPECT_EQ(s.rot_drag.z, 0.01);
    ASSERT_EQ(s.touchdown.size(), 3u);
    EXPECT_EQ(s.touchdown[0].pos.z, 10);
    EXPECT_EQ(s.touchdown[2].mu, 0.5);
    EXPECT_EQ(s.cog_elev, 2);
    // moments of inertia left unset come from the size once it is set up
    EXPECT_EQ(s.pmi.x, 20);
    EXPECT_EQ(s.pmi.y, 20);
    EXPECT_EQ(s.pmi.z, 10);
}

TEST(StockVessel, FirstFrameQueriesAndDragHelpers) {
    StockRun run("S:Stock\nEND\n");
    run.sim.RunFrame();
    Texts calls = CallsIn(run.journal.records, "clbkPreStep", 1, "S");
    const double induced = 0.5 * 0.5 / (PI * 1.5 * 0.6);
    const Texts expected = {
        "GetDockHandle [0] -> \"dock:1\"",
        "GetDockStatus [\"dock:1\"] -> null",
        "GetDockHandle [1] -> null",
        "GetAttachmentStatus [\"attachment:1\"] -> null",
        "GetAttachmentStatus [\"attachment:2\"] -> null",
        "oapiGetInducedDrag [0.5,1.5,0.6] -> " + vbench::json::Number(induced),
        "oapiGetWaveDrag [0.5,0.75,1,1.1,0.04] -> 0",
        "oapiGetWaveDrag [1.05,0.75,1,1.1,0.04] -> 0.04",
        "oapiGetWaveDrag [1.5,0.75,1,1.1,0.04] -> " +
            vbench::json::Number(0.04 * std::sqrt((1.1 * 1.1 - 1) / (1.5 * 1.5 - 1))),
        "oapiGetWaveDrag [3,0.75,1,1.1,0.04] -> " + vbench::json::Number(0.04 * std::sqrt((1.1 * 1.1 - 1) / (9.0 - 1))),
    };
    EXPECT_EQ(calls, expected);
    // between M1 and M2 the coefficient rises
    EXPECT_DOUBLE_EQ(oapiGetWaveDrag(0.875, 0.75, 1.0, 1.1, 0.04), 0.02);
}

// A scenario's ATTACHED line joins the vessel's point to its parent's; each side's status
// names the other. A parent the scenario does not hold leaves the point free.
TEST(StockVessel, AttachedLineJoinsThePoints) {
    StockRun run("A:Stock\n  ATTACHED 0:0,B\nEND\nB:Stock\nEND\nC:Stock\n  ATTACHED 0:0,Nobody\nEND\n");
    run.sim.RunFrame();
    EXPECT_EQ(Only(CallsIn(run.journal.records, "clbkPreStep", 1, "A"), {"GetAttachmentStatus"}),
              (Texts{"GetAttachmentStatus [\"attachment:1\"] -> null", "GetAttachmentStatus [\"attachment:2\"] -> \"B\""}));
    EXPECT_EQ(Only(CallsIn(run.journal.records, "clbkPreStep", 1, "B"), {"GetAttachmentStatus"}),
              (Texts{"GetAttachmentStatus [\"attachment:1\"] -> \"A\"", "GetAttachmentStatus [\"attachment:2\"] -> null"}));
    EXPECT_EQ(run.sim.vessel("C").attachments[1].mate, "");
    EXPECT_EQ(SavedLine(run.sim, "A", "ATTACHED"), "ATTACHED 0:0,B") << "saved as read";
}

// The library is loaded while it has vessels: InitModule before the first vessel's ovcInit,
// ExitModule after the last one's ovcExit, once each.
TEST(StockVessel, InitModuleAndExitModuleFrameTheModulesVessels) {
    StockRun run("A:Stock\nEND\nB:Stock\nEND\n");
    run.sim.ExitAll();
    const Texts wanted = Only(run.lines(), {"0 A * InitModule", "0 B * InitModule", "0 A * ovcInit", "0 B * ovcInit",
                                            "0 A * ovcExit", "0 B * ovcExit", "0 A * ExitModule", "0 B * ExitModule"});
    const Texts expected = {"0 A * InitModule [\"module\"]", "0 A * ovcInit [\"A\",1] -> true",
                            "0 B * ovcInit [\"B\",1] -> true", "0 A * ovcExit []", "0 B * ovcExit []",
                            "0 B * ExitModule [\"module\"]"};
    EXPECT_EQ(wanted, expected);
}

// A vessel deleted during a frame has that frame's steps and goes after them: its ports
// freed (each side told), its ovcExit, the last vessel in its place.
TEST(StockVessel, DeletedInItsOwnStepItGoesAtTheFramesEnd) {
    StockRun run("A:Stock\n  DELETE_SELF\nEND\nB:Stock\nEND\nC:Stock\nEND\n");
    run.sim.RunFrame();
    run.sim.RunFrame();
    Texts got = Only(run.lines(), {"1 A * ", "1 B * ", "1 C * ", "2 "});
    const Texts expected = {
        "1 A * clbkPreStep [0,0.02,51982.5]",
        "1 B * clbkPreStep [0,0.02,51982.5]",
        "1 C * clbkPreStep [0,0.02,51982.5]",
        "1 A * clbkPostStep [0.02,0.02,51982.500000231485]",
        "1 B * clbkPostStep [0.02,0.02,51982.500000231485]",
        "1 C * clbkPostStep [0.02,0.02,51982.500000231485]",
        "1 A * clbkFocusChanged [false,\"B\",\"A\"]",
        "1 B * clbkFocusChanged [true,\"B\",\"A\"]",
        "1 A * ovcExit []",
        "2 C * clbkPreStep [0.02,0.02,51982.500000231485]",
        "2 B * clbkPreStep [0.02,0.02,51982.500000231485]",
        "2 C * clbkPostStep [0.04,0.02,51982.50000046297]",
        "2 B * clbkPostStep [0.04,0.02,51982.50000046297]",
    };
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(run.sim.has_vessel("A"));
    EXPECT_EQ(run.sim.focus(), "B");
    ASSERT_EQ(run.sim.vessel_count(), 2u);
    EXPECT_EQ(run.sim.vessel_at(0).name, "C") << "the last vessel takes the deleted one's place";
    vbench::Scenario saved = vbench::ParseScenario("saved.scn", run.sim.SaveScenarioText());
    ASSERT_EQ(saved.ships.size(), 2u);
    EXPECT_EQ(saved.ships[0].name, "C");
}

TEST(StockVessel, DeletedByAnotherVesselItsPortIsFreedOnBothSides) {
    StockRun run("A:Stock\n  DOCKINFO 0:0,B\nEND\nB:Stock\n  DELETE_MATE\n  DOCKINFO 0:0,A\nEND\n");
    run.sim.RunFrame();
    Texts got = Only(run.lines(), {"1 A * clbkDock", "1 B * clbkDock", "1 A * ovcExit", "1 B * ovcExit",
                                   "1 A * clbkFocus", "1 B * clbkFocus", "1 B oapiDeleteVessel"});
    const Texts expected = {
        "1 B oapiDeleteVessel [\"A\",null] -> true",
        "1 A * clbkFocusChanged [false,\"B\",\"A\"]",
        "1 B * clbkFocusChanged [true,\"B\",\"A\"]",
        "1 B * clbkDockEvent [0,null]",
        "1 A * clbkDockEvent [0,null]",
        "1 A * ovcExit []",
    };
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(run.sim.vessel("B").docked(0));
    EXPECT_EQ(Only(CallsIn(run.journal.records, "clbkPreStep", 1, "B"), {"GetDockStatus"}),
              Texts{"GetDockStatus [\"dock:1\"] -> \"A\""});
}

// The focus changes from a key callback (the stock MMU's end of a walk: the focus to the
// mate, then the vessel deleted), telling the vessel that had it, then the one that gets it.
TEST(StockVessel, FocusMovesWithTheKeyThatEndsTheWalk) {
    StockRun run("A:Stock\n  DOCKINFO 0:0,B\nEND\nB:Stock\n  DOCKINFO 0:0,A\nEND\n");
    EXPECT_EQ(run.sim.focus(), "A");
    run.sim.Key("A", OAPI_KEY_E, true, {OAPI_KEY_LSHIFT});
    Texts got = Only(run.lines(), {"0 A oapiSetFocusObject", "0 A * clbkFocusChanged", "0 B * clbkFocusChanged",
                                   "0 A oapiDeleteVessel"});
    const Texts expected = {
        "0 A * clbkFocusChanged [true,\"A\",null]",  // the focus vessel, once the scenario's vessels exist
        "0 A oapiSetFocusObject [\"B\"] -> \"A\"",
        "0 A * clbkFocusChanged [false,\"B\",\"A\"]",
        "0 B * clbkFocusChanged [true,\"B\",\"A\"]",
        "0 A oapiDeleteVessel [\"A\",\"B\"] -> true",
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(run.sim.focus(), "B");
    EXPECT_TRUE(run.sim.has_vessel("A")) << "marked only; it goes at the end of the next frame";
    run.sim.RunFrame();
    EXPECT_FALSE(run.sim.has_vessel("A"));
}

TEST(StockVessel, ClearingTakesThePartsAway) {
    StockRun run("S:Stock\n  CLEAR\nEND\n");
    run.sim.RunFrame();
    const vbench::VesselState &s = run.sim.vessel("S");
    EXPECT_TRUE(s.thrusters.empty());
    EXPECT_TRUE(s.tanks.empty());
    EXPECT_TRUE(s.exhausts.empty());
    EXPECT_TRUE(s.meshes.empty());
    EXPECT_TRUE(s.burning.empty());
    ASSERT_EQ(s.groups.size(), 1u) << "the standard groups stay, empty";
    EXPECT_TRUE(s.groups[0].thrusters.empty());
}

struct Misuse {
    const char *what;
    const char *message;
};

class StockMisuse : public ::testing::TestWithParam<Misuse> {};

TEST_P(StockMisuse, IsAFaultOfOneLine) {
    StockRun run("A:Stock\nEND\nB:Stock\n  MISUSE " + std::string(GetParam().what) + "\nEND\n");
    try {
        run.sim.RunFrame();
        FAIL() << "no fault";
    } catch (const vbench::BenchError &e) {
        const std::string said = e.what(), wanted = "Stock" + std::string(vbench::ModuleSuffix()) + ": " + GetParam().message;
        EXPECT_EQ(said.substr(said.size() - std::min(said.size(), wanted.size())), wanted);
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, StockMisuse,
    ::testing::Values(
        Misuse{"foreign-attachment",
               "vessel B: GetAttachmentStatus: an attachment handle that is not one of this vessel's"},
        Misuse{"touchdown", "vessel B: SetTouchdownPoints: asked to read 2 touchdown points from an array; the "
                            "simulator takes 3 to 4096"},
        Misuse{"dock-handle", "vessel B: GetDockStatus: a null dock handle that is not one of this vessel's"}),
    [](const ::testing::TestParamInfo<Misuse> &param) {
        std::string name;
        for (const char *c = param.param.what; *c; c++)
            if (*c != '-') name += *c;
        return name;
    });


// ----- VESSEL3's own callbacks

// The frames in which a vessel was asked for its radiation force.
std::vector<int> RadiationFrames(const std::vector<vbench::CallRecord> &records, const std::string &vessel) {
    std::vector<int> frames;
    for (const vbench::CallRecord &r : records)
        if (r.callback && r.vessel == vessel && r.fn == "clbkGetRadiationForce") frames.push_back(r.frame);
    return frames;
}

struct RadiationCase {
    const char *name;
    bool on;
    const char *events;
    std::vector<int> flying, landed;  // the frames of A (in flight at the start) and B (landed)
};

class RadiationForce : public ::testing::TestWithParam<RadiationCase> {};

// Five frames of two Stocks, A in flight and B landed, and M, a VESSEL2 in flight: with radiation
// pressure on, a VESSEL3 that is not landed is asked once a frame; a VESSEL2 never.
TEST_P(RadiationForce, AskedEachFrameOfAVessel3NotLanded) {
    const RadiationCase &c = GetParam();
    StockRun run("A:Stock\n  STATUS Orbiting Earth\nEND\nB:Stock\n  STATUS Landed Earth\nEND\n"
                 "M:Minimal\n  STATUS Orbiting Earth\nEND\n",
                 c.on);
    run.sim.SetEvents(vbench::ParseEvents("radiation.events", c.events));
    run.sim.Run(5);
    EXPECT_EQ(RadiationFrames(run.journal.records, "A"), c.flying);
    EXPECT_EQ(RadiationFrames(run.journal.records, "B"), c.landed);
    EXPECT_EQ(RadiationFrames(run.journal.records, "M"), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadiationForce,
    ::testing::Values(RadiationCase{"OffAsTheSimulatorsOptionIs", false, "", {}, {}},
                      RadiationCase{"On", true, "", {1, 2, 3, 4, 5}, {}},
                      RadiationCase{"OnAndOffTheGround", true, "0.04 A land\n0.08 A takeoff\n0.04 B takeoff\n",
                                    {1, 2, 5}, {3, 4, 5}}),
    [](const ::testing::TestParamInfo<RadiationCase> &i) { return std::string(i.param.name); });

// The force is asked in the state's advance, after every clbkPreStep and before every
// clbkPostStep, with sunlight's momentum flux; the journal has the force and point the module
// gave back (Stock's: the default for its size of 2 m, at (0, 0.5, 0)).
TEST(RadiationForceCall, BetweenTheStepsWithTheFluxAndWhatTheModuleGaveBack) {
    StockRun run("A:Stock\n  STATUS Orbiting Earth\nEND\nB:Stock\n  STATUS Orbiting Earth\nEND\n", true);
    run.sim.RunFrame();
    const Texts got = Only(run.lines(), {"1 A * clbk", "1 B * clbk"});
    const VECTOR3 flux = vbench::Simulation::RadiationFlux();
    const double area = 1.5 * 2.0 * 2.0;
    const std::string radiation = "clbkGetRadiationForce [" + vbench::json::Vector(flux) + "] -> [" +
                                  vbench::json::Vector(_V(flux.x * area, flux.y * area, flux.z * area)) +
                                  ",[0,0.5,0]]";
    const Texts expected = {"1 A * clbkPreStep [0,0.02,51982.5]",     "1 B * clbkPreStep [0,0.02,51982.5]",
                            "1 A * " + radiation,                     "1 B * " + radiation,
                            "1 A * clbkPostStep [0.02,0.02,51982.500000231485]",
                            "1 B * clbkPostStep [0.02,0.02,51982.500000231485]"};
    EXPECT_EQ(got, expected);
    EXPECT_LT(flux.z, 0) << "from ahead";
    EXPECT_NEAR(-flux.z, 4.54e-6, 0.01e-6) << "sunlight at 1 AU [N/m^2]";
}

struct PanelCase {
    const char *name;
    const char *action;                // the events file's, after "0 VESSEL "
    Texts vessel3, vessel2;  // what Stock (a VESSEL3) and Minimal (a VESSEL2) are called with
};

class PanelEvents : public ::testing::TestWithParam<PanelCase> {};

// Each action of the events file reaches a VESSEL3 through its own members first, and a VESSEL2
// only through what the current releases call a VESSEL2 with: the panel events' VESSEL2 forms.
TEST_P(PanelEvents, ReachVessel3MembersAndVessel2FormsOnly) {
    const PanelCase &c = GetParam();
    StockRun run("S:Stock\nEND\nM:Minimal\nEND\n");
    const std::string action = c.action;
    run.sim.SetEvents(vbench::ParseEvents("panel.events", "0 S " + action + "\n0 M " + action + "\n"));
    run.sim.RunFrame();
    auto told = [&](const std::string &vessel) {
        Texts out;
        for (const std::string &l : Only(run.lines(), {"1 " + vessel + " * "}))
            if (l.find("* clbkPreStep") == std::string::npos && l.find("* clbkPostStep") == std::string::npos)
                out.push_back(l.substr(l.find("* ") + 2));
        return out;
    };
    EXPECT_EQ(told("S"), c.vessel3);
    EXPECT_EQ(told("M"), c.vessel2);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, PanelEvents,
    ::testing::Values(
        PanelCase{"HudDrawn", "hud 1", {"clbkDrawHUD [1,null,null] -> true", "clbkRenderHUD [1,null,null]"}, {}},
        PanelCase{"HudNotDrawn", "hud 3", {"clbkDrawHUD [3,null,null] -> false", "clbkRenderHUD [3,null,null]"}, {}},
        PanelCase{"Panel2DItHas", "panel2d 0", {"clbkLoadPanel2D [0,null,1280,800] -> true"}, {}},
        PanelCase{"Panel2DItLacks", "panel2d 1", {"clbkLoadPanel2D [1,null,1280,800] -> false"}, {}},
        PanelCase{"MouseTakenByTheVessel3Form",
                  "panelmouse 1 1 10 20",
                  {"clbkPanelMouseEvent [1,1,10,20,null] -> true"},
                  {"clbkPanelMouseEvent [1,1,10,20] -> false"}},
        PanelCase{"MouseFallsToTheVessel2Form",
                  "panelmouse 2 1 10 20",
                  {"clbkPanelMouseEvent [2,1,10,20,null] -> false", "clbkPanelMouseEvent [2,1,10,20] -> true"},
                  {"clbkPanelMouseEvent [2,1,10,20] -> false"}},
        PanelCase{"RedrawTakenByTheVessel3Form",
                  "panelredraw 1 4",
                  {"clbkPanelRedrawEvent [1,4,null,null] -> true"},
                  {"clbkPanelRedrawEvent [1,4,null] -> false"}},
        PanelCase{"RedrawFallsToTheVessel2Form",
                  "panelredraw 2 4",
                  {"clbkPanelRedrawEvent [2,4,null,null] -> false", "clbkPanelRedrawEvent [2,4,null] -> true"},
                  {"clbkPanelRedrawEvent [2,4,null] -> false"}},
        PanelCase{"Generic", "generic 4096 7", {"clbkGeneric [4096,7,null] -> 4103"}, {}}),
    [](const ::testing::TestParamInfo<PanelCase> &i) { return std::string(i.param.name); });

// The answers the direct controls give back, as the module gave them.
TEST(PanelControls, GiveTheModulesAnswers) {
    StockRun run("S:Stock\nEND\nM:Minimal\nEND\n");
    EXPECT_TRUE(run.sim.DrawHud("S", 1));
    EXPECT_FALSE(run.sim.DrawHud("S", 3));
    EXPECT_FALSE(run.sim.DrawHud("M", 1)) << "the current releases draw no VESSEL2's HUD through it";
    EXPECT_TRUE(run.sim.LoadPanel2D("S", 0));
    EXPECT_TRUE(run.sim.PanelMouse("S", 2, 1, 0, 0)) << "the VESSEL2 form took it";
    EXPECT_FALSE(run.sim.PanelRedraw("S", 3, 1));
    EXPECT_EQ(run.sim.Generic("S", VMSG_USER, 1), VMSG_USER + 1);
    EXPECT_EQ(run.sim.Generic("M", VMSG_USER, 1), 0);
}

// ----- once a scenario's vessels all exist

struct CreatedCase {
    const char *name;
    const char *before_ships;
    const char *focus;
};

class ScenarioCreated : public ::testing::TestWithParam<CreatedCase> {};

// After the last vessel's block is read: the focus vessel gets the focus from no vessel, both
// vessels of the docked pair hear of it (the pair's first vessel in the scenario first), then
// every vessel's clbkPostCreation in scenario order.
TEST_P(ScenarioCreated, FocusThenDockedPairsThenPostCreation) {
    const CreatedCase &c = GetParam();
    StockRun run("A:Stock\nEND\nB:Stock\n  DOCKINFO 0:0,C\nEND\nC:Stock\n  DOCKINFO 0:0,B\nEND\n", false,
                 c.before_ships);
    const Texts lines = run.lines();
    size_t last_load = 0;
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i].find("* clbkLoadStateEx") != std::string::npos) last_load = i;
    Texts after(lines.begin() + (long)last_load + 1, lines.end());
    const std::string focus = c.focus;
    const Texts expected = {
        "0 " + focus + " * clbkFocusChanged [true,\"" + focus + "\",null]",
        "0 B * clbkDockEvent [0,\"C\"]",
        "0 C * clbkDockEvent [0,\"B\"]",
        "0 A * clbkPostCreation []",
        "0 B * clbkPostCreation []",
        "0 C * clbkPostCreation []",
    };
    EXPECT_EQ(Only(after, {"0 A * clbk", "0 B * clbk", "0 C * clbk"}), expected);
    EXPECT_EQ(run.sim.focus(), focus);
}

INSTANTIATE_TEST_SUITE_P(Focus, ScenarioCreated,
                         ::testing::Values(CreatedCase{"TheScenariosShip", "BEGIN_FOCUS\n  Ship C\nEND_FOCUS\n", "C"},
                                           CreatedCase{"TheFirstVessel", "", "A"}),
                         [](const ::testing::TestParamInfo<CreatedCase> &i) { return std::string(i.param.name); });

#if defined(__x86_64__) && defined(__linux__)
// The slot of a virtual member in the Itanium ABI: a pointer to it holds 1 + its offset in
// the virtual table.
template <class F>
long Slot(F member) {
    struct {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } raw;
    static_assert(sizeof raw == sizeof member, "an Itanium pointer to member");
    std::memcpy(&raw, &member, sizeof raw);
    return (long)((raw.ptr - 1) / sizeof(void *));
}

// Compiled add-ons rely on the order: VESSEL2's 28 members, then VESSEL3's seven.
TEST(Vessel3Layout, VirtualTableInTheSimulatorsOrder) {
    EXPECT_EQ(Slot(&VESSEL2::clbkSetClassCaps), 0);
    EXPECT_EQ(Slot(&VESSEL2::clbkVCRedrawEvent), 27);
    EXPECT_EQ(Slot(static_cast<bool (VESSEL3::*)(int, int, int, int, void *)>(&VESSEL3::clbkPanelMouseEvent)), 28);
    EXPECT_EQ(Slot(static_cast<bool (VESSEL3::*)(int, int, SURFHANDLE, void *)>(&VESSEL3::clbkPanelRedrawEvent)),
              29);
    EXPECT_EQ(Slot(&VESSEL3::clbkGeneric), 30);
    EXPECT_EQ(Slot(&VESSEL3::clbkLoadPanel2D), 31);
    EXPECT_EQ(Slot(static_cast<bool (VESSEL3::*)(int, const HUDPAINTSPEC *, oapi::Sketchpad *)>(&VESSEL3::clbkDrawHUD)),
              32);
    EXPECT_EQ(Slot(&VESSEL3::clbkRenderHUD), 33);
    EXPECT_EQ(Slot(&VESSEL3::clbkGetRadiationForce), 34);
    EXPECT_EQ(sizeof(VESSEL3), 24u) << "no data of its own: the table's pointer, then the VESSEL part";
}
#endif

}  // namespace
