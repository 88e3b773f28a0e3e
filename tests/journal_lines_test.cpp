// The journal as lines and as records: a sink that takes lines (the journal file) and a
// sink that takes records see the same calls, with the same text.
#include <algorithm>
#include <limits>

#include "bench_fixture.h"
#include "vesselbench/journal.h"

namespace {

const DWORD KEY_K = 0x25;

// Keeps the lines it is handed; a record on its own is a fault.
struct LineSink : vbench::JournalSink {
    std::string text;
    bool TakesLines() const override { return true; }
    void WriteLines(const char *t, size_t size) override { text.append(t, size); }
    void Write(const vbench::CallRecord &) override { ADD_FAILURE() << "a record handed to a sink of lines"; }
};

std::string LinesOf(const std::vector<vbench::CallRecord> &records) {
    std::string text;
    for (const vbench::CallRecord &r : records) text += vbench::JournalLine(r) + "\n";
    return text;
}

class JournalLines : public BenchTest {
protected:
    JournalLines() { sim->AddJournal(&lines); }
    ~JournalLines() override { sim.reset(); }  // its last records go to the sink while it exists
    LineSink lines;
};

// Names that need escapes, callbacks with results (ovcInit, the key) that come back after
// their calls' lines, a frame, a save and the exit.
TEST_F(JournalLines, LinesAndRecordsAgree) {
    Load("Cor\"va\\ne-\xC3\xA9:Corvane\nEND\nTessil-1:Tessil\nEND\n");
    sim->RunFrame();
    EXPECT_EQ(sim->Key("Cor\"va\\ne-\xC3\xA9", KEY_K, true), 1);
    sim->RunFrame();
    sim->SaveScenarioText();
    sim->ExitAll();
    ASSERT_FALSE(journal.records.empty());
    EXPECT_EQ(lines.text, LinesOf(journal.records));
    EXPECT_NE(lines.text.find("{\"frame\":0,\"vessel\":\"Cor\\\"va\\\\ne-\xC3\xA9\",\"dir\":\"callback\",\"fn\":"
                              "\"ovcInit\",\"args\":[\"Cor\\\"va\\\\ne-\xC3\xA9\",1],\"ret\":true}\n"),
              std::string::npos);
    size_t key = lines.text.find("\"fn\":\"ovcConsumeBufferedKey\"");
    ASSERT_NE(key, std::string::npos);
    EXPECT_EQ(lines.text.substr(key, lines.text.find('\n', key) - key + 1),
              "\"fn\":\"ovcConsumeBufferedKey\",\"args\":[37,true,[37]],\"ret\":1}\n");
}

// More numbers than the journal remembers texts of, each met again later: every one is
// written as it is on its own, whichever numbers came between.
TEST_F(JournalLines, EveryNumberKeepsItsOwnText) {
    std::vector<double> speeds = {0.1, 1e-7, 5e-324, 1e300, 1e21, 123456789012345.5, 1e15, 2.5e-6,
                                  std::numeric_limits<double>::max(), 0.30000000000000004, 1.0 / 3};
    for (int i = 1; i <= 200; i++) speeds.push_back(i * 0.37 + 1.0 / i);
    Load("Tessil-1:Tessil\nEND\n");
    for (int pass = 0; pass < 2; pass++) {
        for (double speed : speeds) {
            sim->SetAirspeed("Tessil-1", speed);
            journal.records.clear();
            sim->RunFrame();
            std::string want = "GetAirspeed [] -> " + vbench::json::Number(speed);
            std::vector<std::string> calls = Calls("ovcTimestep", sim->frame(), "Tessil-1");
            EXPECT_NE(std::find(calls.begin(), calls.end(), want), calls.end()) << want;
        }
    }
    EXPECT_EQ(LinesOf(journal.records), lines.text.substr(lines.text.size() - LinesOf(journal.records).size()));
}

}  // namespace
