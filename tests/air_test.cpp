// The air around a vessel: the standard atmosphere, where a scenario puts a vessel and how
// the events move it, the flight-state queries, and the coefficient functions the bench
// calls in the state advance (with the Glider fixture, whose functions hand back what they
// were given).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "vesselbench/atmosphere.h"
#include "vesselbench/error.h"
#include "vesselbench/events.h"
#include "vesselbench/journal.h"

namespace {

const double PI = 3.14159265358979323846;

// The standard atmosphere's own table (geometric altitudes), to its printed digits.
TEST(StandardAtmosphere, MatchesTheTable) {
    struct Row {
        double altitude, temperature, pressure, density, sound;
    } rows[] = {
        {0, 288.15, 101325, 1.2250, 340.29},     {1000, 281.65, 89876, 1.1117, 336.43},
        {11000, 216.77, 22700, 0.36480, 295.15}, {20000, 216.65, 5529.3, 0.088910, 295.07},
        {32000, 228.49, 889.06, 0.013555, 303.02}, {50000, 270.65, 79.779, 1.0269e-3, 329.80},
        {80000, 198.64, 1.0524, 1.8458e-5, 282.54},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.altitude);
        vbench::Atmosphere a = vbench::StandardAtmosphere(r.altitude);
        EXPECT_NEAR(a.temperature, r.temperature, 0.01);
        EXPECT_NEAR(a.pressure / r.pressure, 1, 2e-4);
        EXPECT_NEAR(a.density / r.density, 1, 2e-4);
        EXPECT_NEAR(a.speed_of_sound, r.sound, 0.01);
    }
    // below its bottom, down to the body's centre and past it, the air of its bottom
    const vbench::Atmosphere bottom = vbench::StandardAtmosphere(-5000);
    EXPECT_NEAR(bottom.temperature, 320.68, 0.01);
    for (double below : {-5000.5, -6356766.0, -6371000.0, -1e9, -HUGE_VAL}) {
        vbench::Atmosphere a = vbench::StandardAtmosphere(below);
        EXPECT_EQ(a.density, bottom.density) << below;
        EXPECT_EQ(a.pressure, bottom.pressure) << below;
        EXPECT_EQ(a.speed_of_sound, bottom.speed_of_sound) << below;
    }
    // no air above its top, nor for an altitude that is no number
    for (double above : {86000.5, 300e3, std::nan("")}) {
        vbench::Atmosphere a = vbench::StandardAtmosphere(above);
        EXPECT_EQ(a.density, 0) << above;
        EXPECT_EQ(a.pressure, 0) << above;
        EXPECT_EQ(a.speed_of_sound, 0) << above;
    }
}

// A run of vessels of the fixture root with a journal, and events of its own.
struct AirRun {
    vbench::MemoryJournal journal;
    vbench::Simulation sim{VB_FIXTURE_ROOT};
    explicit AirRun(const std::string &ships, const std::string &events = "",
                 vbench::Interface interface = vbench::Interface::Current) {
        sim.SetInterface(interface);
        sim.AddJournal(&journal);
        sim.LoadScenario(ScenarioOf(ships));
        sim.SetEvents(vbench::ParseEvents("t.events", events));
    }
    // The records of a frame that are of the named functions, as "fn args -> ret".
    std::vector<std::string> Records(int frame, const std::vector<std::string> &fns) const {
        std::vector<std::string> out;
        for (const vbench::CallRecord &r : journal.records)
            for (const std::string &fn : fns)
                if (r.frame == frame && r.fn == fn) out.push_back(CallText(r));
        return out;
    }
};

std::string N(double v) { return vbench::json::Number(v); }

const char *const GLIDER = "G:Glider\n  STATUS Landed Earth\nEND\n";
const char *const AIRBORNE = "0 G takeoff\n0 G altitude 1000\n0 G airflow 3 -20 200\n";

// Each airfoil's function once a frame, in creation order, with the angle of attack (the
// sideslip for the horizontal one), the Mach number and the Reynolds number of its chord:
// the journal tells what they were given, and the functions hand it back.
TEST(Airfoils, EachFunctionGetsTheArgumentsOfItsAirfoil) {
    AirRun run(GLIDER, AIRBORNE);
    run.sim.RunFrame();
    const vbench::Atmosphere air = vbench::StandardAtmosphere(1000);
    const double speed = std::sqrt(3.0 * 3 + 20 * 20 + 200 * 200);
    const double aoa = std::atan2(20, 200), slip = std::atan2(-3, 200), mach = speed / air.speed_of_sound;
    auto re = [&](double chord) { return air.density * speed * chord / 1.7894e-5; };
    std::vector<std::string> calls = run.Records(1, {"AirfoilCoeffFunc", "AirfoilCoeffFuncEx"});
    ASSERT_EQ(calls.size(), 3u);
    struct Want {
        const char *fn, *handle;
        double angle, chord;
        const char *context;
    } wants[] = {{"AirfoilCoeffFunc", "airfoil:1", aoa, 2.0, ""},
                 {"AirfoilCoeffFunc", "airfoil:2", slip, 0.5, ""},
                 {"AirfoilCoeffFuncEx", "airfoil:3", aoa, 1.0, ",\"context\""}};
    for (size_t i = 0; i < 3; i++) {
        const Want &w = wants[i];
        SCOPED_TRACE(w.handle);
        // the values compared as the journal writes them, within rounding of the last digit
        const vbench::CallRecord *r = nullptr;
        for (const vbench::CallRecord &c : run.journal.records)
            if (c.frame == 1 && c.callback && c.args.find(w.handle) != std::string::npos) r = &c;
        ASSERT_TRUE(r);
        EXPECT_EQ(r->fn, w.fn);
        double got[3], back[3];
        char handle[16], tail[32] = "";
        ASSERT_GE(std::sscanf(r->args.c_str(), "[\"%15[^\"]\",%lf,%lf,%lf%31[^]]", handle, &got[0], &got[1], &got[2], tail), 4);
        EXPECT_EQ(std::string(tail), w.context);
        ASSERT_EQ(std::sscanf(r->ret.c_str(), "[%lf,%lf,%lf]", &back[0], &back[1], &back[2]), 3) << r->ret;
        const double want[3] = {w.angle, mach, re(w.chord)};
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(got[k], want[k], 1e-12 * std::fabs(want[k])) << k;
            EXPECT_EQ(back[k], got[k]) << k;  // what the function was really handed
        }
    }
}

// The functions are called only while the vessel flies in air and the air moves along it;
// under the current interface between clbkPreStep and clbkPostStep, under the legacy one
// before ovcTimestep.
TEST(Airfoils, CalledOnlyInFlightInAir) {
    struct Case {
        const char *what, *events;
        size_t calls;
    } cases[] = {
        {"in flight in air", AIRBORNE, 3},
        {"landed", "0 G altitude 1000\n0 G airflow 3 -20 200\n", 0},
        {"above the atmosphere", "0 G takeoff\n0 G altitude 90000\n0 G airflow 3 -20 200\n", 0},
        {"no air along the vessel", "0 G takeoff\n0 G altitude 1000\n0 G airflow 3 -20 0\n", 0},
        {"landed again", "0 G takeoff\n0 G altitude 1000\n0 G airflow 3 -20 200\n0 G land\n", 0},
    };
    for (const Case &c : cases) {
        AirRun run(GLIDER, c.events);
        run.sim.RunFrame();
        EXPECT_EQ(run.Records(1, {"AirfoilCoeffFunc", "AirfoilCoeffFuncEx"}).size(), c.calls) << c.what;
    }
    for (vbench::Interface interface : {vbench::Interface::Current, vbench::Interface::Legacy}) {
        vbench::MemoryJournal j;
        vbench::Simulation sim(VB_ROOT);
        sim.SetInterface(interface);
        sim.AddJournal(&j);
        sim.LoadScenario(ScenarioOf("C:Corvane\n  STATUS Landed Earth\nEND\n"));
        sim.SetEvents(vbench::ParseEvents("t.events", "0 C takeoff\n0 C altitude 500\n0 C aoa 10\n0 C airspeed 150\n"));
        sim.RunFrame();
        std::vector<std::string> callbacks;
        for (const vbench::CallRecord &r : j.records)
            if (r.frame == 1 && r.callback) callbacks.push_back(r.fn + " " + r.args + " -> " + r.ret);
        // an airspeed event turns the air back along the nose
        const std::string lift = "LiftCoeffFunc [0] -> " + N(0.2 / (16 * PI / 180) * (1 * PI / 180));
        std::vector<std::string> want =
            interface == vbench::Interface::Current
                ? std::vector<std::string>{"clbkPreStep [0,0.02,51982.5] -> ", lift,
                                           "clbkPostStep [0.02,0.02,51982.500000231485] -> "}
                : std::vector<std::string>{lift, "ovcTimestep [0.02,0.02] -> "};
        EXPECT_EQ(callbacks, want);
    }
}

// What the coefficient functions leave unwritten or give as NaN is journalled as it came
// back and told once, however many frames it happens in.
TEST(Airfoils, UnwrittenAndNanOutputsAreToldOnce) {
    AirRun run("G:Glider\n  STATUS Landed Earth\n  SLOPPY\nEND\n", AIRBORNE);
    run.sim.Run(3);
    std::vector<std::string> sloppy;
    for (const vbench::CallRecord &r : run.journal.records)
        if (r.callback && r.args.rfind("[\"airfoil:4\"", 0) == 0) sloppy.push_back(r.ret);
    EXPECT_EQ(sloppy, std::vector<std::string>(3, "[\"nan\",null,null]"));
    std::vector<std::string> told;
    for (const std::string &w : run.sim.warnings())
        if (w.find("airfoil 4") != std::string::npos) told.push_back(w.substr(w.find("vessel G")));
    EXPECT_EQ(told, (std::vector<std::string>{
                        "vessel G: the coefficient function of airfoil 4 returns NaN for cl",
                        "vessel G: the coefficient function of airfoil 4 leaves cm unwritten, and the simulator "
                        "would take what was there before",
                        "vessel G: the coefficient function of airfoil 4 leaves cd unwritten, and the simulator "
                        "would take what was there before"}));
}

// The queries answer from the flight state: in flight in air, and on the ground.
TEST(FlightState, QueriesAnswerFromIt) {
    const vbench::Atmosphere air = vbench::StandardAtmosphere(1000);
    const double speed = std::sqrt(3.0 * 3 + 20 * 20 + 200 * 200);
    struct Case {
        const char *what, *events;
        std::vector<std::string> answers;
    } cases[] = {
        {"in flight", AIRBORNE,
         {"GetAltitude [] -> 1000", "GetAltitude [1,\"pointer\"] -> 1000", "GetAtmPressure [] -> " + N(air.pressure),
          "GetAtmDensity [] -> " + N(air.density), "GetAtmTemperature [] -> " + N(air.temperature),
          "GetDynPressure [] -> " + N(0.5 * air.density * speed * speed),
          "GetMachNumber [] -> " + N(speed / air.speed_of_sound), "GetAirspeed [] -> " + N(speed),
          "GetAOA [] -> " + N(std::atan2(20, 200)), "GetSlipAngle [] -> " + N(std::atan2(-3, 200)),
          "GroundContact [] -> false", "GetControlSurfaceLevel [0] -> 0"}},
        {"landed", "",
         {"GetAltitude [] -> 0", "GetAltitude [1,\"pointer\"] -> 0",
          "GetAtmPressure [] -> " + N(vbench::StandardAtmosphere(0).pressure),
          "GetAtmDensity [] -> " + N(vbench::StandardAtmosphere(0).density),
          "GetAtmTemperature [] -> " + N(vbench::StandardAtmosphere(0).temperature), "GetDynPressure [] -> 0",
          "GetMachNumber [] -> 0", "GetAirspeed [] -> 0", "GetAOA [] -> 0", "GetSlipAngle [] -> 0",
          "GroundContact [] -> true", "GetControlSurfaceLevel [0] -> 0"}},
    };
    for (const Case &c : cases) {
        AirRun run("G:Glider\n  STATUS Landed Earth\n  QUERY\nEND\n", c.events);
        run.sim.RunFrame();
        EXPECT_EQ(CallsIn(run.journal.records, "clbkPreStep", 1, "G"), c.answers) << c.what;
    }
}

// Where a scenario's lines put a vessel: the airspeed is its speed relative to the turning
// surface, so a vessel that moves with the ground has none and one that moves against it
// twice the ground's speed; an orbiting vessel without a position flies 300 km up.
TEST(FlightState, StartsWhereTheScenarioPutsIt) {
    const double R = 6371010.0, DAY = 86164.10, TILT = 23.44 * PI / 180;
    const double r = R + 2000, ground = 2 * PI / DAY * r;
    // on the x axis the ground moves along the ecliptic frame's -y and +z, by the axis's tilt
    const std::string rpos = "  RPOS " + std::to_string(r) + " 0 0\n";
    auto rvel = [&](double k) {
        return "  RVEL 0 " + std::to_string(-k * ground * std::sin(TILT)) + " " + std::to_string(k * ground * std::cos(TILT)) + "\n";
    };
    const double orbit = R + 300e3, circular = std::sqrt(3.986004418e14 / orbit) - 2 * PI / DAY * orbit;
    struct Case {
        const char *what;
        std::string lines;
        double altitude, airspeed, tolerance;
        bool landed;
    } cases[] = {
        {"landed", "  STATUS Landed Earth\n", 0, 0, 0, true},
        {"with the ground", "  STATUS Orbiting Earth\n" + rpos + rvel(1), 2000, 0, 1e-3, false},
        {"against the ground", "  STATUS Orbiting Earth\n" + rpos + rvel(-1), 2000, 2 * ground, 1e-3, false},
        {"at rest in space", "  STATUS Orbiting Earth\n" + rpos, 2000, ground, 1e-6, false},
        {"no position", "  STATUS Orbiting Earth\n", 300e3, circular, 1e-6, false},
        {"an unknown body", "  STATUS Orbiting Vulcan\n  RPOS 1000 0 0\n  RVEL 0 0 50\n", 1000, 50, 0, false},
    };
    for (const Case &c : cases) {
        vbench::Simulation sim(VB_FIXTURE_ROOT);
        sim.SetInterface(vbench::Interface::Current);
        sim.LoadScenario(ScenarioOf("G:Glider\n" + c.lines + "END\n"));
        const vbench::VesselState &s = sim.vessel("G");
        EXPECT_NEAR(s.flight_state.altitude, c.altitude, 1e-6) << c.what;
        EXPECT_NEAR(s.airspeed, c.airspeed, c.tolerance) << c.what;
        EXPECT_EQ(s.flight_state.landed, c.landed) << c.what;
    }
}

// The events set what they name and keep the rest; the angle events keep the speed.
TEST(FlightState, EventsChangeIt) {
    struct Case {
        const char *events;
        double altitude, aoa, slip, airspeed;
        bool landed;
    } cases[] = {
        {"0 G takeoff\n0 G altitude 2500\n", 2500, 0, 0, 0, false},
        {"0 G airspeed 100\n0 G aoa 30\n", 0, 30, 0, 100, true},
        {"0 G airspeed 100\n0 G aoa 30\n0 G slip -20\n", 0, 30, -20, 100, true},
        {"0 G airflow 0 -100 100\n", 0, 45, 0, std::sqrt(2.0) * 100, true},
        {"0 G takeoff\n0 G altitude 50\n0 G airspeed 80\n0 G land\n", 0, 0, 0, 0, true},
    };
    for (const Case &c : cases) {
        AirRun run(GLIDER, c.events);
        run.sim.RunFrame();
        const vbench::VesselState &s = run.sim.vessel("G");
        EXPECT_EQ(s.flight_state.altitude, c.altitude) << c.events;
        EXPECT_NEAR(vbench::AngleOfAttack(s.flight_state.airflow) * 180 / PI, c.aoa, 1e-9) << c.events;
        EXPECT_NEAR(vbench::Sideslip(s.flight_state.airflow) * 180 / PI, c.slip, 1e-9) << c.events;
        EXPECT_NEAR(s.airspeed, c.airspeed, 1e-9) << c.events;
        EXPECT_EQ(s.flight_state.landed, c.landed) << c.events;
    }
}

// Airfoils and control surfaces as a module defines them, deletes and clears them; a
// handle of another vessel's airfoil is a fault.
TEST(Airfoils, DefinedClearedAndOwned) {
    {
        AirRun run(GLIDER);
        const vbench::VesselState &s = run.sim.vessel("G");
        ASSERT_EQ(s.airfoils.size(), 3u);
        EXPECT_EQ(s.airfoils[1].align, LIFT_HORIZONTAL);
        EXPECT_EQ(s.airfoils[2].form, 3);
        ASSERT_EQ(s.control_surfaces.size(), 2u);
        EXPECT_EQ(s.control_surfaces[0].axis, AIRCTRL_AXIS_XNEG);  // an aileron on the left
        EXPECT_EQ(s.control_surfaces[1].axis, AIRCTRL_AXIS_XPOS);
        EXPECT_EQ(s.controls.delay[AIRCTRL_ELEVATOR], 0.5);
        EXPECT_EQ(run.Records(0, {"CreateAirfoil3"}),
                  std::vector<std::string>{"CreateAirfoil3 [0,[2,0,0],\"function\",\"context\",1,4,3] -> \"airfoil:3\""});
    }
    {
        AirRun run("G:Glider\n  STATUS Landed Earth\n  CLEAR\nEND\n", AIRBORNE);
        run.sim.Run(2);
        EXPECT_TRUE(run.sim.vessel("G").airfoils.empty());
        EXPECT_TRUE(run.sim.vessel("G").control_surfaces.empty());
        EXPECT_EQ(run.Records(2, {"AirfoilCoeffFunc", "AirfoilCoeffFuncEx", "LiftCoeffFunc"}).size(), 0u);
    }
    {
        AirRun run("A:Glider\n  STATUS Landed Earth\nEND\nB:Glider\n  STATUS Landed Earth\n  FOREIGN\nEND\n");
        try {
            run.sim.RunFrame();
            FAIL() << "no fault";
        } catch (const vbench::BenchError &e) {
            EXPECT_NE(std::string(e.what()).find("vessel B: DelAirfoil: an airfoil handle that is not one of this vessel's"),
                      std::string::npos)
                << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
}

// A control surface level moves toward its target by the step over its type's delay, and
// its surfaces' animations follow: -1 at state 0, 0 at 0.5, 1 at 1.
TEST(ControlSurfaces, LevelsMoveAndPoseTheirAnimations) {
    AirRun run("G:Glider\n  STATUS Landed Earth\n  ELEVATOR 1\nEND\n");
    std::vector<double> levels, states;
    for (int i = 0; i < 30; i++) {
        run.sim.RunFrame();
        levels.push_back(run.sim.vessel("G").controls.level[AIRCTRL_ELEVATOR]);
        states.push_back(run.sim.vessel("G").animations[0].state);
    }
    EXPECT_EQ(levels[0], 0);  // set in the first frame's clbkPostStep
    EXPECT_NEAR(levels[1], 0.04, 1e-12);  // 0.02 s of a 0.5 s delay
    EXPECT_NEAR(states[1], 0.52, 1e-12);
    EXPECT_EQ(levels[26], 1);
    EXPECT_EQ(states[29], 1);
}

}  // namespace
