// The inspect printers are views of one walk over the model: every part of the model is
// walked, and every field the walk hands on shows in each form that claims it, the text
// under its section's heading and the JSON as a member with its value.
#include <gtest/gtest.h>

#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "inspect_walk.h"
#include "vesselbench/simulation.h"

namespace {

using vbcli::InspectField;
using vbcli::InspectTable;
using vbcli::InspectValue;

// What a printer was handed: each field with the text section it belongs to.
struct Handed {
    std::string section;  // the text heading it shows under
    std::string where;    // for messages: "tanks / capacity [kg]"
    std::string key, label;
    InspectValue value;
    unsigned shown;
    bool bare;   // a JSON value without a key
    bool split;  // a vector in a column of its own per axis
};

class Recorder : public vbcli::InspectPrinter {
public:
    std::vector<Handed> fields;
    std::vector<const InspectTable *> tables;

    void Title(const std::vector<InspectField> &f) override { Add("", f); }
    void Fields(const std::string &heading, const std::string &, const std::vector<InspectField> &f) override {
        Add(heading, f);
    }
    void Table(const InspectTable &t) override {
        kept_.push_back(t);
        tables.push_back(&kept_.back());
        Rows(t, t.inner ? previous_ : t.heading);
        if (!t.inner) previous_ = t.heading;
    }
    void End() override {}

private:
    void Add(const std::string &section, const std::vector<InspectField> &f) {
        for (const InspectField &x : f)
            fields.push_back({section, section + " / " + x.key + x.label, x.key, x.label, x.value, x.shown, false, false});
    }
    void Rows(const InspectTable &t, const std::string &section) {
        for (const vbcli::InspectRow &r : t.rows) {
            Cells(t, t.columns, r, section);
            for (const vbcli::InspectRow &p : r.parts) Cells(t, t.part_columns, p, section);
            for (const vbcli::InspectDetail &d : r.details) {
                Add(d.heading, d.fields);
                for (const InspectTable &inner : d.tables) Rows(inner, d.heading);
            }
        }
    }
    void Cells(const InspectTable &t, const std::vector<vbcli::InspectColumn> &columns, const vbcli::InspectRow &r,
               const std::string &section) {
        for (size_t c = 0; c < columns.size(); c++) {
            unsigned shown = columns[c].shown & t.shown;
            if (t.lines) shown &= ~vbcli::IN_TEXT;  // the text tells such a row in a sentence, checked below
            fields.push_back({section, t.key + " / " + columns[c].key + columns[c].label, columns[c].key,
                              columns[c].label, r.cells[c], shown, t.bare, columns[c].vector});
        }
    }
    std::list<InspectTable> kept_;
    std::string previous_;
};

std::string Capture(void (*print)(const vbcli::InspectModel &, std::FILE *), const vbcli::InspectModel &m) {
    std::FILE *f = std::tmpfile();
    print(m, f);
    std::string out;
    std::rewind(f);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
    return out;
}

// The text from a section's heading to the next blank line; the title's is the first line.
std::string Block(const std::string &text, const std::string &heading) {
    size_t from = heading.empty() ? 0 : text.find("\n" + heading + "\n");
    if (from == std::string::npos) return "";
    size_t to = text.find("\n\n", from + 1);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// What the text shows of a value: a vector in a table shows as its three figures.
std::vector<std::string> TextPieces(const Handed &h) {
    if (h.value.kind != InspectValue::VECTOR || !h.split) return {vbcli::InspectText(h.value)};
    std::vector<std::string> pieces;
    for (double d : h.value.vector.data) pieces.push_back(vbcli::InspectText(vbcli::Number(d, "", h.value.digits)));
    return pieces;
}

struct Case {
    const char *vessel_class;
    vbench::Interface interface;
};

TEST(InspectWalkTest, EveryFieldShowsInEachFormThatClaimsIt) {
    for (const Case &c : {Case{"Corvane", vbench::Interface::Legacy}, Case{"Corvane", vbench::Interface::Current},
                          Case{"Tessil", vbench::Interface::Legacy}, Case{"Tessil", vbench::Interface::Current}}) {
        SCOPED_TRACE(std::string(c.vessel_class) + (c.interface == vbench::Interface::Current ? " current" : " legacy"));
        vbench::Simulation sim(VB_ROOT);
        sim.SetInterface(c.interface);
        sim.CreateVessel(c.vessel_class, c.vessel_class);
        vbcli::InspectModel m = vbcli::BuildInspectModel(sim.vessel(c.vessel_class), "module.so", "class.cfg",
                                                         sim.draws_current_animations());
        sim.ExitAll();

        Recorder walk;
        vbcli::WalkInspect(m, walk);
        // every part of the model is walked
        const std::pair<const char *, size_t> parts[] = {
            {"tanks", m.tanks.size()},       {"thrusters", m.thrusters.size()},
            {"groups", m.groups.size()},     {"lamps", m.lamps.size()},
            {"flames", m.flames.size()},     {"streams", m.streams.size()},
            {"records", m.records.size()},   {"animations", m.vessel.anims.size()},
            {"current_animations", m.vessel.animations.size()},
            {"docking_ports", m.vessel.ports.size()}, {"touchdown", m.vessel.touchdown.size()},
            {"airfoils", m.vessel.airfoils.size()}, {"control_surfaces", m.vessel.control_surfaces.size()},
            {"meshes", m.meshes.size()}};
        for (const auto &p : parts) {
            const InspectTable *found = nullptr;
            for (const InspectTable *t : walk.tables)
                if (t->key == p.first) found = t;
            ASSERT_TRUE(found) << p.first;
            EXPECT_EQ(found->rows.size(), p.second) << p.first;
        }
        ASSERT_FALSE(m.meshes.empty());

        std::string text = Capture(vbcli::PrintInspectText, m), json = Capture(vbcli::PrintInspectJson, m);
        size_t checked_text = 0, checked_json = 0;
        for (const Handed &h : walk.fields) {
            EXPECT_NE(h.shown, 0u) << h.where << " shows nowhere";
            if (h.shown & vbcli::IN_TEXT) {
                std::string block = Block(text, h.section);
                ASSERT_FALSE(block.empty()) << "no text section " << h.section;
                EXPECT_NE(block.find(h.label), std::string::npos) << h.where << ": no label in\n" << block;
                for (const std::string &piece : TextPieces(h))
                    EXPECT_NE(block.find(piece), std::string::npos) << h.where << ": no " << piece << " in\n" << block;
                checked_text++;
            }
            if ((h.shown & vbcli::IN_JSON) && h.value.kind != InspectValue::ABSENT) {
                EXPECT_FALSE(h.key.empty() && !h.bare) << h.where << " has no JSON name";
                std::string member = (h.bare ? "" : "\"" + h.key + "\":") + vbcli::InspectJson(h.value);
                EXPECT_NE(json.find(member), std::string::npos) << h.where << ": no " << member;
                checked_json++;
            }
        }
        EXPECT_GT(checked_text, 100u);
        EXPECT_GT(checked_json, 100u);
        // a tank's thrusters fed, once text-only, is in the JSON too
        EXPECT_NE(json.find("\"feeds\":"), std::string::npos);
    }
}

}  // namespace
