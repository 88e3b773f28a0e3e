// The scout's creation as the simulator sees it: construction makes no call of its own,
// and the class set-up makes every call below, in this order, with these values, for
// every scout and whatever the configuration file holds.
#include "bench_fixture.h"
#include "set_up_calls.h"

namespace {

using namespace set_up_calls;

// Stands in the texture place of the Exhaust rows for engine, attitude and translation flames,
// where the lamp rows pass RED, GREEN or WHITE. Those flames thus name no texture of their own.
const char *const DEFAULT = nullptr;

// The stream's parameters as JSON text. The two raw literals join with nothing between them, and
// finished rows are compared as strings, so key order, spacing and the way a number is written
// (0.0001, not 1e-4) all count. Streams 1 to 4 use it, all on thruster 4, which has a level of its
// own and gives 0 N: the contrails can run with the engines off, and add no thrust.
const char *const CONTRAIL =
    R"({"flags":0,"srcsize":0.5,"srcrate":10,"v0":150,"srcspread":0.1,"lifetime":3.5,"growthrate":4,"atmslowdown":3,)"
    R"("ltype":0,"levelmap":4,"lmin":0,"lmax":2,"atmsmap":2,"amin":0.0001,"amax":1,"tex":null})";
// Streams 5 to 12, one for each of the eight main flames. Each starts 2 behind its flame along z:
// the flame at -6.367877 has its stream at -8.367877, so a flame that moves takes its stream row
// with it. Against CONTRAIL the particles are larger at the source but live 0.2 instead of 3.5,
// with growthrate 16 instead of 4.
const char *const MAIN_EXHAUST =
    R"({"flags":0,"srcsize":1,"srcrate":10,"v0":150,"srcspread":0.1,"lifetime":0.2,"growthrate":16,"atmslowdown":1,)"
    R"("ltype":0,"levelmap":2,"lmin":0,"lmax":1,"atmsmap":2,"amin":0.00001,"amax":0.1,"tex":null})";
// Streams 13 to 20, on the same thruster 5 as the exhaust and so driven by the same level. Each
// starts 1 behind the exhaust stream and 3 behind the flame: -6.367877, -8.367877, -9.367877. It
// differs from CONTRAIL in four values only: srcsize 1, srcrate 3, srcspread 0.3 and ltype 1.
const char *const MAIN_SMOKE =
    R"({"flags":0,"srcsize":1,"srcrate":3,"v0":150,"srcspread":0.3,"lifetime":3.5,"growthrate":4,"atmslowdown":3,)"
    R"("ltype":1,"levelmap":4,"lmin":0,"lmax":2,"atmsmap":2,"amin":0.0001,"amax":1,"tex":null})";
// Streams 21 to 23, each 2 below its hover flame: the flame at y -2.094543 has its stream at
// -4.094543. All three hang on thruster 7, so they follow that engine's level and not those of 8
// to 10; setting the whole hover group moves them together. Against MAIN_EXHAUST only srcsize,
// srcrate, lifetime and growthrate change.
const char *const HOVER_EXHAUST =
    R"({"flags":0,"srcsize":0.5,"srcrate":20,"v0":150,"srcspread":0.1,"lifetime":0.15,"growthrate":9,"atmslowdown":1,)"
    R"("ltype":0,"levelmap":2,"lmin":0,"lmax":1,"atmsmap":2,"amin":0.00001,"amax":0.1,"tex":null})";

// Thrusters: 1-3 lamp dummies, 4 contrail dummy, 5 main, 6 retro, 7-10 hover, 11-22
// attitude, 23-28 translation. Tanks: 1 main, 2 attitude, 3 lamps and contrails.
const std::vector<std::string> SET_UP = {
    // 1-16 airframe
    "SetSize [8.8]",
    "SetEmptyMass [1000]",
    "SetCW [0.09,0.09,2,1.4]",
    "SetWingAspect [0.7]",
    "SetWingEffectiveness [2.8]",
    "SetCrossSections [[30.14,139.26,24.68]]",
    "SetRotDrag [[1.5,1.5,1.5]]",
    "SetSurfaceFrictionCoeff [0.07,0.4]",
    "SetPMI [[14.17,24.86,11.86]]",
    "SetTrimScale [0.05]",
    "SetCameraOffset [[0.999596,1.506328,5.489045]]",
    R"(SetLiftCoeffFunc ["function"])",
    "SetDockParams [[0,-1.959379,3.852302],[0,-1,0],[0,0,1]]",
    "SetTouchdownPoints [[0,-1.959379,3.852302],[-3.658249,-1.959379,-3.948465],[3.658249,-1.959379,-3.948465]]",
    "EnableTransponder [true]",
    "InitNavRadios [4]",
    // 17 tanks
    Tank("100", 1),
    Tank("100", 2),
    Tank("10", 3),
    // 18 textures
    ExhaustTexture(RED),
    ExhaustTexture(GREEN),
    ExhaustTexture(WHITE),
    ExhaustTexture(BLUE),
    // 19 lamp dummies, contrail dummy, of 0 N: a lit lamp lifts no landed scout
    Thruster("[0,0,0]", "[0,0,1]",  "0",    3, 1),
    Thruster("[0,0,0]", "[0,0,-1]", "0",    3, 2),
    Thruster("[0,0,0]", "[0,0,-1]", "0",    3, 3),
    Thruster("[0,0,0]", "[0,0,1]",  "0",    3, 4),
    // 20 lamps
    Exhaust(1, "0.5", "0.5", "[-6.674876,0.435464,-8.61049]",   "[0,0,-1]", RED,   0),
    Exhaust(2, "0.5", "0.5", "[6.454257,0.435482,-8.61049]",    "[0,0,-1]", GREEN, 1),
    Exhaust(3, "0.5", "0.5", "[6.789829,1.998441,-8.487123]",   "[0,0,-1]", WHITE, 2),
    Exhaust(3, "0.5", "0.5", "[-6.947521,1.998458,-8.487123]",  "[0,0,-1]", WHITE, 3),
    Exhaust(3, "0.5", "0.5", "[0,-0.631197,7.304908]",          "[0,0,-1]", WHITE, 4),
    Exhaust(3, "0.5", "0.5", "[3.530791,1.06181,2.70196]",      "[0,0,-1]", WHITE, 5),
    Exhaust(3, "0.5", "0.5", "[-3.704916,1.061826,2.70196]",    "[0,0,-1]", WHITE, 6),
    Exhaust(3, "0.5", "0.5", "[0,-0.176598,-1.395146]",         "[0,0,-1]", WHITE, 7),
    // 21 contrails
    Stream(4, "[-8.790808,-1.922054,-6.973892]", CONTRAIL, 1),
    Stream(4, "[8.790808,-1.922054,-6.973892]",  CONTRAIL, 2),
    Stream(4, "[-6.769289,1.892513,-8.617417]",  CONTRAIL, 3),
    Stream(4, "[6.769289,1.892513,-8.617417]",   CONTRAIL, 4),
    // 22 main engine, its group, flames, exhaust, smoke
    Thruster("[0,0,0]", "[0,0,1]", "400000", 1, 5),
    Group({5}, 0, 1),
    Exhaust(5, "7", "0.5", "[3.872887,0.89856,-6.367877]",   "[0,0,-1]", DEFAULT, 8),
    Exhaust(5, "7", "0.5", "[3.28564,0.898561,-6.09523]",    "[0,0,-1]", DEFAULT, 9),
    Exhaust(5, "7", "0.5", "[4.376241,0.89856,-6.682479]",   "[0,0,-1]", DEFAULT, 10),
    Exhaust(5, "7", "0.5", "[4.77473,0.898577,-7.080965]",   "[0,0,-1]", DEFAULT, 11),
    Exhaust(5, "7", "0.5", "[-3.872887,0.89856,-6.367877]",  "[0,0,-1]", DEFAULT, 12),
    Exhaust(5, "7", "0.5", "[-3.28564,0.898561,-6.09523]",   "[0,0,-1]", DEFAULT, 13),
    Exhaust(5, "7", "0.5", "[-4.376241,0.89856,-6.682479]",  "[0,0,-1]", DEFAULT, 14),
    Exhaust(5, "7", "0.5", "[-4.77473,0.898577,-7.080965]",  "[0,0,-1]", DEFAULT, 15),
    Stream(5, "[3.872887,0.89856,-8.367877]",    MAIN_EXHAUST, 5),
    Stream(5, "[3.28564,0.898561,-8.09523]",     MAIN_EXHAUST, 6),
    Stream(5, "[4.376241,0.89856,-8.682479]",    MAIN_EXHAUST, 7),
    Stream(5, "[4.77473,0.898577,-9.080965]",    MAIN_EXHAUST, 8),
    Stream(5, "[-3.872887,0.89856,-8.367877]",   MAIN_EXHAUST, 9),
    Stream(5, "[-3.28564,0.898561,-8.09523]",    MAIN_EXHAUST, 10),
    Stream(5, "[-4.376241,0.89856,-8.682479]",   MAIN_EXHAUST, 11),
    Stream(5, "[-4.77473,0.898577,-9.080965]",   MAIN_EXHAUST, 12),
    Stream(5, "[3.872887,0.89856,-9.367877]",    MAIN_SMOKE, 13),
    Stream(5, "[3.28564,0.898561,-9.09523]",     MAIN_SMOKE, 14),
    Stream(5, "[4.376241,0.89856,-9.682479]",    MAIN_SMOKE, 15),
    Stream(5, "[4.77473,0.898577,-10.080965]",   MAIN_SMOKE, 16),
    Stream(5, "[-3.872887,0.89856,-9.367877]",   MAIN_SMOKE, 17),
    Stream(5, "[-3.28564,0.898561,-9.09523]",    MAIN_SMOKE, 18),
    Stream(5, "[-4.376241,0.89856,-9.682479]",   MAIN_SMOKE, 19),
    Stream(5, "[-4.77473,0.898577,-10.080965]",  MAIN_SMOKE, 20),
    // 23 retro engine
    Thruster("[0,0,0]", "[0,0,-1]", "400000", 1, 6),
    Group({6}, 1, 2),
    Exhaust(6, "3", "0.2", "[3.924687,0.67138,2.13477]",   "[0,0,1]", DEFAULT, 16),
    Exhaust(6, "3", "0.2", "[-3.924687,0.67138,2.13477]",  "[0,0,1]", DEFAULT, 17),
    // 24 hover engines; every flame and stream on the first
    Thruster("[4.614926,-3.089109,-5.1]",     "[0,1,0]", "4500", 1, 7),
    Thruster("[4.614926,-3.089109,4.99823]",  "[0,1,0]", "4500", 1, 8),
    Thruster("[-4.614926,-3.089109,-5.1]",    "[0,1,0]", "4500", 1, 9),
    Thruster("[-4.614926,-3.089109,4.99823]", "[0,1,0]", "4500", 1, 10),
    Group({7, 8, 9, 10}, 2, 3),
    Exhaust(7, "5", "0.3", "[0,-2.094543,3.852302]",         "[0,-1,0]", DEFAULT, 18),
    Exhaust(7, "5", "0.3", "[3.658249,-2.094513,-3.948465]", "[0,-1,0]", DEFAULT, 19),
    Exhaust(7, "5", "0.3", "[-3.829137,-2.094501,-3.948465]", "[0,-1,0]", DEFAULT, 20),
    Stream(7, "[0,-4.094543,3.852302]",          HOVER_EXHAUST, 21),
    Stream(7, "[3.658249,-4.094513,-3.948465]",  HOVER_EXHAUST, 22),
    Stream(7, "[-3.829137,-4.094501,-3.948465]", HOVER_EXHAUST, 23),
    // 25 pitch
    Thruster("[0,0,8]",  "[0,1,0]",  "450", 2, 11),
    Thruster("[0,0,-8]", "[0,-1,0]", "450", 2, 12),
    Thruster("[0,0,8]",  "[0,-1,0]", "450", 2, 13),
    Thruster("[0,0,-8]", "[0,1,0]",  "450", 2, 14),
    Group({11, 12}, 3, 4),
    Group({13, 14}, 4, 5),
    Exhaust(11, "0.6", "0.1", "[0,1.530337,-5.489656]",  "[0,1,0]",  DEFAULT, 21),
    Exhaust(12, "0.6", "0.1", "[0,-0.845536,8.167048]",  "[0,-1,0]", DEFAULT, 22),
    Exhaust(13, "0.6", "0.1", "[0,0.337799,-4.992766]",  "[0,-1,0]", DEFAULT, 23),
    Exhaust(14, "0.6", "0.1", "[0,-0.178455,8.53607]",   "[0,1,0]",  DEFAULT, 24),
    // 25 yaw
    Thruster("[0,0,6]",  "[-1,0,0]", "450", 2, 15),
    Thruster("[0,0,-6]", "[1,0,0]",  "450", 2, 16),
    Thruster("[0,0,6]",  "[1,0,0]",  "450", 2, 17),
    Thruster("[0,0,-6]", "[-1,0,0]", "450", 2, 18),
    Group({15, 16}, 5, 6),
    Group({17, 18}, 6, 7),
    Exhaust(15, "0.6", "0.1", "[0.596192,-0.462311,8.307268]",   "[1,0,0]",  DEFAULT, 25),
    Exhaust(16, "0.6", "0.1", "[-8.861147,-1.696503,-6.800755]", "[-1,0,0]", DEFAULT, 26),
    Exhaust(17, "0.6", "0.1", "[-0.596192,-0.462311,8.307268]",  "[-1,0,0]", DEFAULT, 27),
    Exhaust(18, "0.6", "0.1", "[8.861147,-1.696503,-6.800755]",  "[1,0,0]",  DEFAULT, 28),
    // 25 bank
    Thruster("[6,0,0]",  "[0,1,0]",  "450", 2, 19),
    Thruster("[-6,0,0]", "[0,-1,0]", "450", 2, 20),
    Thruster("[-6,0,0]", "[0,1,0]",  "450", 2, 21),
    Thruster("[6,0,0]",  "[0,-1,0]", "450", 2, 22),
    Group({19, 20}, 7, 8),
    Group({21, 22}, 8, 9),
    Exhaust(19, "1.03", "0.134", "[-8.861147,-1.696503,-6.800755]", "[0,1,0]",  DEFAULT, 29),
    Exhaust(20, "1.03", "0.134", "[8.861147,-1.696503,-6.800755]",  "[0,-1,0]", DEFAULT, 30),
    Exhaust(21, "1.03", "0.134", "[8.861147,-1.696503,-6.800755]",  "[0,1,0]",  DEFAULT, 31),
    Exhaust(22, "1.03", "0.134", "[-8.861147,-1.696503,-6.800755]", "[0,-1,0]", DEFAULT, 32),
    // 26 translation up, down
    Thruster("[0,0,0]", "[0,1,0]",  "450", 2, 23),
    Thruster("[0,0,0]", "[0,-1,0]", "450", 2, 24),
    Group({23}, 11, 10),
    Group({24}, 12, 11),
    Exhaust(23, "0.6", "0.1", "[0,0.337799,-4.992766]",  "[0,-1,0]", DEFAULT, 33),
    Exhaust(23, "0.6", "0.1", "[0,-0.845536,8.167048]",  "[0,-1,0]", DEFAULT, 34),
    Exhaust(24, "0.6", "0.1", "[0,1.530337,-5.489656]",  "[0,1,0]",  DEFAULT, 35),
    Exhaust(24, "0.6", "0.1", "[0,-0.178455,8.53607]",   "[0,1,0]",  DEFAULT, 36),
    // 26 translation right, left
    Thruster("[0,0,0]", "[1,0,0]",  "450", 2, 25),
    Thruster("[0,0,0]", "[-1,0,0]", "450", 2, 26),
    Group({25}, 9, 12),
    Group({26}, 10, 13),
    Exhaust(25, "0.6", "0.1", "[-8.861147,-1.696503,-6.800755]", "[-1,0,0]", DEFAULT, 37),
    Exhaust(25, "0.6", "0.1", "[-0.596192,-0.462311,8.307268]",  "[-1,0,0]", DEFAULT, 38),
    Exhaust(26, "0.6", "0.1", "[0.596192,-0.462311,8.307268]",   "[1,0,0]",  DEFAULT, 39),
    Exhaust(26, "0.6", "0.1", "[8.861147,-1.696503,-6.800755]",  "[1,0,0]",  DEFAULT, 40),
    // 26 translation forward, back; the back thruster's flames first
    Thruster("[0,0,0]", "[0,0,1]",  "900", 2, 27),
    Thruster("[0,0,0]", "[0,0,-1]", "900", 2, 28),
    Group({27}, 13, 14),
    Group({28}, 14, 15),
    Exhaust(28, "0.6", "0.078", "[3.924687,0.67138,2.13477]",   "[0,0,1]",  DEFAULT, 41),
    Exhaust(28, "0.6", "0.078", "[-3.924687,0.67138,2.13477]",  "[0,0,1]",  DEFAULT, 42),
    Exhaust(27, "0.6", "0.078", "[4.77473,0.898577,-7.080965]",  "[0,0,-1]", DEFAULT, 43),
    Exhaust(27, "0.6", "0.078", "[-4.77473,0.898577,-7.080965]", "[0,0,-1]", DEFAULT, 44),
    // 27 mesh last
    LoadMesh("Tessil"),
    AddMesh("Tessil", 0),
};

// Adds nothing to BenchTest, whose Load and Calls the test uses; the class gives the suite its
// name.
class TessilSetUp : public BenchTest {};

// Holds two scouts to one list, so the second must get the same numbers in its rows as the first,
// and nothing may carry over from one set-up to the next. The list repeats some values that have
// to change together. Translation flames sit where other flames do: thruster 23 uses the places of
// 13 and 12, thruster 28 those of the retro engine. Attitude thrusters work in opposed pairs: 11
// pushes 450 up at z 8 and 12 pushes 450 down at z -8, which turns the ship without a net force.
TEST_F(TessilSetUp, EveryScoutMakesEveryCallInOrder) {
    // Both blocks are empty, so no scenario line can influence the calls. No frame is run
    // afterwards either: everything compared below is recorded under frame 0, before the first
    // step.
    Load("Tessil-1:Tessil\nEND\nTessil-2:Tessil\nEND\n");
    for (const char *name : {"Tessil-1", "Tessil-2"}) {
        // The base class is constructed before the class derived from it, hence VESSEL before
        // VESSEL2. The list must match in full, so a simulator call made by the scout's own
        // constructor would show up as a third entry and fail here.
        EXPECT_EQ(Calls("ovcInit", 0, name),
                  (std::vector<std::string>{Constructed("VESSEL", name), Constructed("VESSEL2", name)}));
        // One comparison covers the whole sequence: a call added, dropped, moved or given another
        // value fails it. Order matters beyond this test, because thrusters and tanks are numbered
        // as they are created. LitStrobes reads the lamps from slots 0 to 2, and the step tests
        // expect the contrail dummy as thruster 4 and the tanks as 1 to 3, so a new thruster
        // placed before these would shift them. In the Group rows only the last number follows
        // creation order; the middle one does not, as up and down (11, 12) come before right and
        // left (9, 10).
        EXPECT_EQ(Calls("ovcSetClassCaps", 0, name), SET_UP) << name;
    }
}

}  // namespace
