/*
 * Hands out the two built-in demo files as strings, each copied from its embedded byte array by
 * explicit length, so no terminating zero is needed and a zero byte would not cut the text short.
 */
#include "demo.h"

// Generated at build time from tools/vesselbench/demo/demo.scn and demo.events
extern const unsigned char DEMO_SCN[];
extern const unsigned long DEMO_SCN_SIZE;
extern const unsigned char DEMO_EVENTS[];
extern const unsigned long DEMO_EVENTS_SIZE;

namespace vbcli {

const char *const DEMO_SCENARIO_NAME = "built-in demo.scn";
const char *const DEMO_EVENTS_NAME = "built-in demo.events";

std::string DemoScenarioText() { return std::string(reinterpret_cast<const char *>(DEMO_SCN), DEMO_SCN_SIZE); }

std::string DemoEventsText() { return std::string(reinterpret_cast<const char *>(DEMO_EVENTS), DEMO_EVENTS_SIZE); }

}  // namespace vbcli
