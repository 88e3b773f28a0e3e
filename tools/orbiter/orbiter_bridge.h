// Inside the stand-in Orbiter.exe: the bench library it forwards to.
#ifndef ORBITER_STANDIN_BRIDGE_H
#define ORBITER_STANDIN_BRIDGE_H

struct VbAbiBridge;

// Every VESSEL member and oapi function goes to this table from now on, and the bench
// calls a module's VESSEL2 members through the stand-in.
void ConnectBench(const VbAbiBridge *bridge);

#endif
