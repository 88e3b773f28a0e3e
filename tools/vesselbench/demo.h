// The demo that ships with the bench: tools/vesselbench/demo/demo.scn and demo.events,
// built into the program so that `vesselbench run` works from any folder.
#ifndef VESSELBENCH_TOOL_DEMO_H
#define VESSELBENCH_TOOL_DEMO_H

#include <string>

namespace vbcli {

// How error messages name the two built-in files.
extern const char *const DEMO_SCENARIO_NAME;
extern const char *const DEMO_EVENTS_NAME;

// The demo runs this long; the last event's effects have played out by then.
const double DEMO_SECONDS = 18.0;
const char *const DEMO_NAME = "demo";  // `vesselbench run demo`, the same as `vesselbench run`

// Where the demo saves its final state, in the root's Scenarios folder, unless --save
// says otherwise.
const char *const DEMO_SAVE = "demo-saved.scn";

std::string DemoScenarioText();
std::string DemoEventsText();

}  // namespace vbcli

#endif
