// The current releases' interface: the craft driven through their VESSEL2 members make
// the calls they make through the legacy exports, plus the animation interface; a
// simulator that delivers an event both ways gets it handled once; a plain VESSEL and
// a VESSEL2 that overrides nothing get the simulator's own scenario handling.
#include <map>
#include <ostream>

#include "bench_fixture.h"
#include "vesselbench/error.h"

namespace {

using vbench::Interface;
using Texts = std::vector<std::string>;

// A callback into one vessel and the calls the module made during it.
struct Delivery {
    int frame;
    std::string callback;
    std::string args_ret;  // the callback's own arguments and result
    Texts calls;
};

std::vector<Delivery> DeliveriesTo(const std::vector<vbench::CallRecord> &records, const std::string &vessel) {
    std::vector<Delivery> out;
    bool inside = false;
    for (const vbench::CallRecord &r : records) {
        if (r.callback) {
            inside = r.vessel == vessel;
            if (inside) out.push_back(Delivery{r.frame, r.fn, r.args + (r.has_ret() ? " -> " + r.ret : ""), {}});
        } else if (inside) {
            out.back().calls.push_back(CallText(r));
        }
    }
    return out;
}

bool IsCurrentAnimationCall(const std::string &call) {
    for (const char *fn : {"CreateAnimation ", "AddAnimationComponent ", "SetAnimation "})
        if (call.rfind(fn, 0) == 0) return true;
    return false;
}

// The legacy export that delivers the same event as a current callback.
std::string LegacyName(const std::string &callback) {
    static const std::map<std::string, std::string> NAMES = {
        {"clbkSetClassCaps", "ovcSetClassCaps"}, {"clbkLoadStateEx", "ovcLoadStateEx"},
        {"clbkPreStep", "ovcTimestep"},         {"clbkConsumeBufferedKey", "ovcConsumeBufferedKey"},
        {"clbkSaveState", "ovcSaveState"}};
    auto n = NAMES.find(callback);
    return n == NAMES.end() ? callback : n->second;
}

// The state handed over in "SetAnimState [seq,state] -> ..." or "SetAnimation [anim,state] -> ...".
std::string StateOf(const std::string &call) {
    size_t comma = call.find(',');
    return call.substr(comma + 1, call.find(']') - comma - 1);
}

const char *const PAIR =
    "BEGIN_SHIPS\n"
    "Corvane-1:Corvane\n  STATUS Orbiting Earth\n  DOCK 3 0.5000\n  DOCKINFO 0:0,Tessil-1\nEND\n"
    "Tessil-1:Tessil\n  STATUS Orbiting Earth\n  DOCKINFO 0:0,Corvane-1\nEND\n"
    "END_SHIPS\n";

const char *const PAIR_EVENTS =
    "0.0  Corvane-1 airspeed 120\n"
    "0.1  Tessil-1  key ctrl+DIVIDE\n"
    "0.2  Tessil-1  undock 0\n"
    "0.3  Tessil-1  thrust main 1\n"
    "0.5  Corvane-1 key K\n"
    "0.6  Tessil-1  key G\n"
    "0.8  Tessil-1  dock 0 Corvane-1 0\n"
    "1.0  Corvane-1 key K\n"
    "1.1  Corvane-1 key shift+K\n";

std::vector<vbench::CallRecord> RunPair(Interface i, std::string *saved = nullptr) {
    vbench::MemoryJournal journal;
    {
        vbench::Simulation sim(VB_ROOT);
        sim.SetInterface(i);
        sim.AddJournal(&journal);
        sim.LoadScenario(vbench::ParseScenario("pair.scn", PAIR));
        sim.SetEvents(vbench::ParseEvents("pair.events", PAIR_EVENTS));
        sim.Run(70);
        std::string text = sim.SaveScenarioText();
        if (saved) *saved = text;
    }
    return journal.records;
}

// ==============================================================
// The same calls through either interface
// ==============================================================

class BothInterfaces : public ::testing::TestWithParam<const char *> {};

// For every callback of the legacy path, the current path has the matching one with the
// same calls, plus the current animation calls: every state handed to SetAnimState goes
// to SetAnimation of the same animation right after it.
TEST_P(BothInterfaces, CurrentPathMakesTheLegacyCallsPlusTheCurrentAnimations) {
    const std::string vessel = GetParam();
    std::vector<Delivery> legacy = DeliveriesTo(RunPair(Interface::Legacy), vessel);
    std::vector<Delivery> current = DeliveriesTo(RunPair(Interface::Current), vessel);

    std::vector<Delivery> matched;
    int set_anim_states = 0, set_animations = 0, current_calls = 0;
    for (const Delivery &d : current) {
        // the current releases' own: the step after the state's advance, and what a scenario's
        // vessels are told once they all exist
        if (d.callback == "clbkPostStep" || d.callback == "clbkPostCreation" || d.callback == "clbkFocusChanged" ||
            d.callback == "clbkDockEvent") {
            EXPECT_EQ(d.calls, Texts{}) << d.callback << " in frame " << d.frame;
            continue;
        }
        EXPECT_EQ(d.callback.rfind("ovc", 0) == 0, d.callback == "ovcInit" || d.callback == "ovcExit") << d.callback;
        Delivery m{d.frame, LegacyName(d.callback), d.args_ret, {}};
        for (size_t c = 0; c < d.calls.size(); c++) {
            const std::string &call = d.calls[c];
            if (!IsCurrentAnimationCall(call)) {
                m.calls.push_back(call);
                continue;
            }
            current_calls++;
            if (call.rfind("SetAnimation ", 0) != 0) continue;
            set_animations++;
            ASSERT_GT(c, 0u);
            const std::string &before = d.calls[c - 1];
            ASSERT_EQ(before.rfind("SetAnimState ", 0), 0u) << call << " follows " << before;
            EXPECT_EQ(StateOf(call), StateOf(before));
            EXPECT_EQ(call.substr(0, call.find(',')), "SetAnimation [" + before.substr(14, before.find(',') - 14));
        }
        for (const std::string &call : d.calls) set_anim_states += call.rfind("SetAnimState ", 0) == 0;
        matched.push_back(m);
    }

    ASSERT_EQ(matched.size(), legacy.size());
    for (size_t i = 0; i < legacy.size(); i++) {
        SCOPED_TRACE(legacy[i].callback + " in frame " + std::to_string(legacy[i].frame));
        EXPECT_EQ(matched[i].callback, legacy[i].callback);
        EXPECT_EQ(matched[i].frame, legacy[i].frame);
        if (matched[i].callback != "ovcTimestep") {
            EXPECT_EQ(matched[i].args_ret, legacy[i].args_ret);  // a step's arguments differ by mjd
        }
        EXPECT_EQ(matched[i].calls, legacy[i].calls);
        for (const std::string &call : legacy[i].calls) EXPECT_FALSE(IsCurrentAnimationCall(call)) << call;
    }
    EXPECT_EQ(set_animations, set_anim_states);
    if (vessel == "Corvane-1") {
        EXPECT_GT(set_animations, 70);  // the rotors every frame, the dock mechanism while it moves
    } else {
        EXPECT_EQ(current_calls, 0);  // the scout has no animations
    }
}

INSTANTIATE_TEST_SUITE_P(, BothInterfaces, ::testing::Values("Corvane-1", "Tessil-1"),
                         [](const ::testing::TestParamInfo<const char *> &param) {
                             return std::string(param.param).substr(0, std::string(param.param).find('-'));
                         });

// Under the current interface a craft's animations exist once its set-up is done:
// clbkSetClassCaps ends with one CreateAnimation for each legacy sequence (its default state)
// and one AddAnimationComponent for each component, moving the same groups about the same
// axis through the same angle over the same states; no later callback makes one. The
// legacy interface makes none. The heavy ship, and the rack, whose one sequence rests at 0.25
// and turns two groups.
TEST(CurrentAnimations, AreMadeInSetUpAsTheLegacyOnes) {
    struct Craft {
        const char *root, *class_name;
        size_t sequences;
    } crafts[] = {{VB_ROOT, "Corvane", 2}, {VB_FIXTURE_ROOT, "Rack", 1}};
    for (const Craft &craft : crafts) {
        for (Interface i : {Interface::Current, Interface::Legacy}) {
            SCOPED_TRACE(craft.class_name);
            vbench::MemoryJournal journal;
            vbench::Simulation sim(craft.root);
            sim.SetInterface(i);
            sim.AddJournal(&journal);
            sim.CreateVessel("C", craft.class_name);
            const vbench::VesselState &s = sim.vessel("C");
            ASSERT_EQ(s.anims.size(), craft.sequences);
            if (i == Interface::Legacy) {
                EXPECT_TRUE(s.animations.empty());
                continue;
            }
            ASSERT_EQ(s.animations.size(), s.anims.size());
            for (size_t a = 0; a < s.anims.size(); a++) {
                SCOPED_TRACE("animation " + std::to_string(a));
                const vbench::AnimSequence &legacy = s.anims[a];
                const vbench::Animation &current = s.animations[a];
                EXPECT_EQ(current.initial_state, legacy.default_state);
                EXPECT_EQ(current.state, legacy.state);
                ASSERT_EQ(current.components.size(), legacy.components.size());
                for (size_t c = 0; c < legacy.components.size(); c++) {
                    SCOPED_TRACE("component " + std::to_string(c));
                    const vbench::AnimComponent &l = legacy.components[c];
                    const vbench::AnimationComponent &n = current.components[c];
                    EXPECT_EQ(n.type, MGROUP_TRANSFORM::ROTATE);
                    EXPECT_EQ(n.mesh, (UINT)l.nmesh);
                    EXPECT_EQ(n.groups, l.groups);
                    EXPECT_EQ(n.state0, l.state0);
                    EXPECT_EQ(n.state1, l.state1);
                    EXPECT_EQ(n.ref.x, l.ref.x);
                    EXPECT_EQ(n.ref.y, l.ref.y);
                    EXPECT_EQ(n.ref.z, l.ref.z);
                    EXPECT_EQ(n.axis.x, l.axis.x);
                    EXPECT_EQ(n.axis.y, l.axis.y);
                    EXPECT_EQ(n.axis.z, l.axis.z);
                    EXPECT_EQ(n.angle, l.angle);
                    EXPECT_EQ(n.parent, vbench::NO_INDEX);
                }
            }
            // in the set-up's journal, after the legacy calls
            std::vector<Delivery> deliveries = DeliveriesTo(journal.records, "C");
            ASSERT_GE(deliveries.size(), 2u);
            ASSERT_EQ(deliveries[1].callback, "clbkSetClassCaps");
            const Texts &calls = deliveries[1].calls;
            size_t first = calls.size(), last_legacy = 0, made = 0;
            for (size_t c = 0; c < calls.size(); c++) {
                if (IsCurrentAnimationCall(calls[c])) {
                    first = std::min(first, c);
                    made++;
                }
                if (calls[c].rfind("RegisterAnimSequence ", 0) == 0 || calls[c].rfind("AddAnimComp ", 0) == 0)
                    last_legacy = c;
            }
            size_t components = 0;
            for (const vbench::Animation &a : s.animations) components += a.components.size();
            EXPECT_EQ(made, s.animations.size() + components);
            EXPECT_GT(first, last_legacy);
            EXPECT_EQ(first + made, calls.size()) << "the set-up ends with them";
            EXPECT_EQ(calls[first], "CreateAnimation [" + vbench::json::Number(s.anims[0].default_state) + "] -> 0");
            sim.LoadScenario(ScenarioOf(std::string("D:") + craft.class_name + "\n  DOCK 3 0.5\nEND\n"));
            sim.Run(3);
            std::string callback;
            for (const vbench::CallRecord &r : journal.records) {
                if (r.callback) callback = r.fn;
                if (r.fn == "CreateAnimation" || r.fn == "AddAnimationComponent") {
                    EXPECT_EQ(callback, "clbkSetClassCaps") << CallText(r) << " in frame " << r.frame;
                }
            }
        }
    }
}

// ==============================================================
// One owner per kind of event
// ==============================================================

struct OwnerCase {
    Interface order;
    const char *owner;      // prefix of the callbacks that own every event
    const char *other;      // prefix of those that must do nothing
    bool current_animations;
};

void PrintTo(const OwnerCase &c, std::ostream *os) { *os << c.owner << " first"; }

class EventOwners : public ::testing::TestWithParam<OwnerCase> {};

// Every event delivered both ways is handled by the interface that delivered it first:
// one set-up, one load, one step per frame, one key handling, one save.
TEST_P(EventOwners, EachEventIsHandledOnce) {
    const OwnerCase &c = GetParam();
    std::string saved;
    std::vector<vbench::CallRecord> records = RunPair(c.order, &saved);
    for (const char *vessel : {"Corvane-1", "Tessil-1"}) {
        SCOPED_TRACE(vessel);
        std::vector<Delivery> both = DeliveriesTo(records, vessel);
        std::vector<Delivery> alone = DeliveriesTo(RunPair(Interface::Legacy), vessel);
        std::vector<Delivery> owned;
        bool any_current_animation = false;
        for (const Delivery &d : both) {
            if (d.callback == "clbkPostStep" || d.callback == "clbkPostCreation" || d.callback == "clbkFocusChanged" ||
                d.callback == "clbkDockEvent")
                continue;
            if (d.callback != "ovcInit" && d.callback != "ovcExit" && d.callback.rfind(c.other, 0) == 0) {
                EXPECT_EQ(d.calls, Texts{}) << d.callback << " in frame " << d.frame;
                if (d.callback == "clbkConsumeBufferedKey" || d.callback == "ovcConsumeBufferedKey") {
                    EXPECT_EQ(d.args_ret.substr(d.args_ret.size() - 5), " -> 0") << "a key it does not own is not taken";
                }
                continue;
            }
            Delivery m{d.frame, LegacyName(d.callback), "", {}};
            for (const std::string &call : d.calls) {
                if (IsCurrentAnimationCall(call))
                    any_current_animation = true;
                else
                    m.calls.push_back(call);
            }
            owned.push_back(m);
        }
        ASSERT_EQ(owned.size(), alone.size());
        for (size_t i = 0; i < alone.size(); i++) {
            EXPECT_EQ(owned[i].callback, alone[i].callback) << "delivery " << i;
            EXPECT_EQ(owned[i].calls, alone[i].calls) << alone[i].callback << " in frame " << alone[i].frame;
        }
        EXPECT_EQ(any_current_animation, c.current_animations && std::string(vessel) == "Corvane-1");
    }
    // one save: each vessel's lines once
    vbench::Scenario s = vbench::ParseScenario("saved.scn", saved);
    ASSERT_EQ(s.ships.size(), 2u);
    for (const vbench::ShipBlock &b : s.ships) {
        int status = 0, dock = 0;
        for (const vbench::ScenarioLine &l : b.lines) {
            status += l.text.rfind("STATUS ", 0) == 0;
            dock += l.text.rfind("DOCK ", 0) == 0;
        }
        EXPECT_EQ(status, 1) << b.name;
        EXPECT_EQ(dock, b.name == "Corvane-1" ? 1 : 0) << b.name;
    }
}

INSTANTIATE_TEST_SUITE_P(, EventOwners,
                         ::testing::Values(OwnerCase{Interface::LegacyThenCurrent, "ovc", "clbk", false},
                                           OwnerCase{Interface::CurrentThenLegacy, "clbk", "ovc", true}),
                         [](const ::testing::TestParamInfo<OwnerCase> &param) {
                             return std::string(param.param.owner) + "First";
                         });

// ==============================================================
// Objects that the current releases drive only in part
// ==============================================================

class DefaultHandling : public ::testing::Test {
protected:
    DefaultHandling() {
        for (const char *m : {"Partial", "Minimal"}) {
            LinkModule(root, m);
            root.Write(std::string("Config/") + m + ".cfg", std::string("ClassName = ") + m + "\nModule = " + m + "\n");
        }
    }

    std::string Run(Interface i, const std::string &cls) {
        vbench::Simulation sim(root.path());
        sim.SetInterface(i);
        sim.AddJournal(&journal);
        sim.LoadScenario(ScenarioOf("A:" + cls + "\n  RCSMODE 2\n  FLUX 3\nEND\nB:" + cls + "\nEND\n"));
        sim.Run(2);
        std::string saved = sim.SaveScenarioText();
        sim.ExitAll();
        warnings = sim.warnings();
        return saved;
    }

    Texts Callbacks(const std::string &vessel) {
        Texts out;
        for (const Delivery &d : DeliveriesTo(journal.records, vessel)) {
            out.push_back(d.callback);
            for (const std::string &call : d.calls) out.push_back("  " + call);
        }
        return out;
    }

    TempDir root;
    vbench::MemoryJournal journal;
    Texts warnings;
};

// A plain VESSEL under the current interface is created and destroyed, and the simulator
// reads and writes its lines itself; the run says, once for the class, why nothing else
// reaches it.
TEST_F(DefaultHandling, APlainVesselGetsOnlyTheSimulatorsOwnScenarioHandling) {
    std::string saved = Run(Interface::Current, "Partial");
    EXPECT_EQ(Callbacks("A"), (Texts{"ovcInit", "  VESSEL [\"A\",1]", "ovcExit"}));
    EXPECT_NE(saved.find("A:Partial\n  STATUS Landed Earth\n  RCSMODE 2\nEND\n"), std::string::npos) << saved;
    int version_warnings = 0;
    for (const std::string &w : warnings) version_warnings += w.find("Version() 0") != std::string::npos;
    EXPECT_EQ(version_warnings, 1);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("Partial.so: class Partial: ovcInit returns a plain VESSEL (Version() 0), so the "
                               "current release would create and destroy its vessels but never set them up"),
              std::string::npos)
        << warnings[0];
    bool unknown_line = false;
    for (const std::string &w : warnings) unknown_line |= w.find("line \"FLUX 3\" ignored, as the simulator ignores it") != std::string::npos;
    EXPECT_TRUE(unknown_line);
}

// A VESSEL2 that overrides nothing, in a module with only ovcInit and ovcExit: every
// callback arrives, the defaults read and write the simulator's lines, and nothing else
// happens. The legacy interface cannot load such a module.
TEST_F(DefaultHandling, AVessel2ThatOverridesNothingGetsTheDefaults) {
    std::string saved = Run(Interface::Current, "Minimal");
    EXPECT_EQ(Callbacks("A"), (Texts{"ovcInit", "  VESSEL [\"A\",1]", "  VESSEL2 [\"A\",1]", "clbkSetClassCaps",
                                     "clbkLoadStateEx", "clbkFocusChanged", "clbkPostCreation", "clbkPreStep",
                                     "clbkPostStep", "clbkPreStep", "clbkPostStep", "clbkSaveState", "ovcExit"}));
    EXPECT_NE(saved.find("A:Minimal\n  STATUS Landed Earth\n  RCSMODE 2\nEND\n"), std::string::npos) << saved;
    for (const std::string &w : warnings) EXPECT_EQ(w.find("Version()"), std::string::npos) << w;

    try {
        Run(Interface::Legacy, "Minimal");
        ADD_FAILURE() << "the legacy interface loaded a module without ovcSetClassCaps";
    } catch (const vbench::BenchError &e) {
        EXPECT_EQ(std::string(e.what()), root.path() + "/Modules/Minimal.so: module lacks the export ovcSetClassCaps");
    }
}

// ==============================================================
// The absolute date
// ==============================================================

TEST(CurrentDate, StepsGetTheScenariosDateAdvancedByEachStep) {
    struct Case {
        const char *environment;
        const char *first_step;  // clbkPreStep's and clbkPostStep's arguments on frame 1, at 0.02 s steps
    } cases[] = {
        {"BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 60000.25\nEND_ENVIRONMENT\n",
         "[0,0.02,60000.25] [0.02,0.02,60000.250000231485]"},
        {"", "[0,0.02,51982.5] [0.02,0.02,51982.500000231485]"},  // no date: the simulator's default
    };
    for (const Case &c : cases) {
        vbench::MemoryJournal journal;
        vbench::Simulation sim(VB_ROOT);
        sim.SetInterface(Interface::Current);
        sim.AddJournal(&journal);
        sim.LoadScenario(vbench::ParseScenario(
            "d.scn", std::string(c.environment) + "BEGIN_SHIPS\nT:Tessil\nEND\nEND_SHIPS\n"));
        sim.Run(1);
        std::string pre, post;
        for (const vbench::CallRecord &r : journal.records) {
            if (r.fn == "clbkPreStep") pre = r.args;
            if (r.fn == "clbkPostStep") post = r.args;
        }
        EXPECT_EQ(pre + " " + post, c.first_step) << c.environment;
    }
}

TEST(CurrentDate, ADateThatIsNoNumberIsNamed) {
    vbench::Simulation sim(VB_ROOT);
    sim.SetInterface(Interface::Current);
    try {
        sim.LoadScenario(vbench::ParseScenario(
            "d.scn", "BEGIN_ENVIRONMENT\n  Date MJD soon\nEND_ENVIRONMENT\nBEGIN_SHIPS\nT:Tessil\nEND\nEND_SHIPS\n"));
        ADD_FAILURE() << "no error";
    } catch (const vbench::BenchError &e) {
        EXPECT_EQ(std::string(e.what()), "d.scn:2: Date MJD takes a number of days, not \"soon\"");
    }
}

// ==============================================================
// The frame
// ==============================================================

// The step callbacks of a frame, in order: "clbkPreStep Corvane-1 [0,0.02,51982.5]".
Texts StepsIn(const std::vector<vbench::CallRecord> &records, int frame) {
    Texts out;
    for (const vbench::CallRecord &r : records)
        if (r.callback && r.frame == frame && (r.fn.find("Step") != std::string::npos || r.fn == "ovcTimestep"))
            out.push_back(r.fn + " " + r.vessel + " " + r.args);
    return out;
}

// The current releases call every vessel's clbkPreStep with the time and date at the frame's
// start, then advance every vessel's state, then call every vessel's clbkPostStep with the
// time and date at its end; the older ones give each vessel ovcTimestep with the end. A
// simulator that delivers every event both ways gives ovcTimestep right before clbkPreStep
// (legacy first) or right after clbkPostStep (current first).
TEST(Frame, StepsComeInTheSimulatorsOrderWithTheirTimes) {
    const std::string C = "Corvane-1 ", T = "Tessil-1 ";
    const std::string legacy = "[0.02,0.02]", start = "[0,0.02,51982.5]", end = "[0.02,0.02,51982.500000231485]";
    struct Case {
        Interface i;
        Texts frame1;
    } cases[] = {
        {Interface::Legacy, {"ovcTimestep " + C + legacy, "ovcTimestep " + T + legacy}},
        {Interface::Current,
         {"clbkPreStep " + C + start, "clbkPreStep " + T + start, "clbkPostStep " + C + end, "clbkPostStep " + T + end}},
        {Interface::LegacyThenCurrent,
         {"ovcTimestep " + C + legacy, "clbkPreStep " + C + start, "ovcTimestep " + T + legacy,
          "clbkPreStep " + T + start, "clbkPostStep " + C + end, "clbkPostStep " + T + end}},
        {Interface::CurrentThenLegacy,
         {"clbkPreStep " + C + start, "clbkPreStep " + T + start, "clbkPostStep " + C + end,
          "ovcTimestep " + C + legacy, "clbkPostStep " + T + end, "ovcTimestep " + T + legacy}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(StepsIn(RunPair(c.i), 1), c.frame1) << static_cast<int>(c.i);
    }
}

// The state is advanced between the two step callbacks: what a module sets in clbkPreStep
// is burnt from over the frame, while under the legacy interface the propellant is burnt
// before ovcTimestep, which sets the tank last.
TEST(Frame, TheStateIsAdvancedAfterThePreStep) {
    struct Case {
        Interface i;
        double mass;  // after the first frame: the probe sets 50 kg and fires its 1000 N engine
    } cases[] = {{Interface::Legacy, 50}, {Interface::Current, 50 - 1000.0 / 1000.0 * 0.02}};
    for (const Case &c : cases) {
        vbench::Simulation sim(VB_FIXTURE_ROOT);
        sim.SetInterface(c.i);
        sim.LoadScenario(ScenarioOf("P:Probe\n  STATUS Orbiting Earth\n  LEVEL 1\n  MASS 50\nEND\n"));
        sim.Run(1);
        EXPECT_DOUBLE_EQ(sim.vessel("P").tanks.at(0).mass, c.mass) << static_cast<int>(c.i);
    }
}

// A key press due at 0.5 s comes before the frame from 0.50 s to 0.52 s, the 26th at 0.02 s
// steps, under either interface; three presses of K leave the dock mechanism where it stood
// before the current releases' frame was modelled.
TEST(Frame, KeyPressesReachTheHeavyShipOnTheSimulatorsFrame) {
    for (Interface i : {Interface::Legacy, Interface::Current}) {
        SCOPED_TRACE(static_cast<int>(i));
        vbench::MemoryJournal journal;
        vbench::Simulation sim(VB_ROOT);
        sim.SetInterface(i);
        sim.AddJournal(&journal);
        sim.LoadScenario(ScenarioOf("Corvane-1:Corvane\n  STATUS Landed Earth\nEND\n"));
        sim.SetEvents(vbench::ParseEvents(
            "k.events", "0.5 Corvane-1 key K\n2.0 Corvane-1 key K\n4.0 Corvane-1 key K\n"));
        sim.Run(300);
        std::vector<int> press_frames;
        for (const vbench::CallRecord &r : journal.records)
            if (r.callback && r.fn.find("ConsumeBufferedKey") != std::string::npos && r.args.find("true") < 6)
                press_frames.push_back(r.frame);
        EXPECT_EQ(press_frames, (std::vector<int>{26, 101, 201}));
        const Texts frame26 = StepsIn(journal.records, 26);
        ASSERT_FALSE(frame26.empty());
        // the frame's times as the sum of 25 steps of 0.02 s gives them
        EXPECT_EQ(frame26[0], i == Interface::Legacy ? "ovcTimestep Corvane-1 [0.5200000000000001,0.02]"
                                                     : "clbkPreStep Corvane-1 [0.5000000000000001,0.02,51982.500005787115]");
        std::string saved = sim.SaveScenarioText();
        EXPECT_NE(saved.find("  DOCK 3 0.4000\n"), std::string::npos) << saved;
    }
}

}  // namespace
