// Journal texts of the calls a craft's construction and set-up make, for the tests to
// hold against the journal: values as the journal writes them, handles numbered as the
// simulator gives them out ("thruster:6").
#ifndef TESTS_SET_UP_CALLS_H
#define TESTS_SET_UP_CALLS_H

#include <initializer_list>
#include <string>

namespace set_up_calls {

// The lamp textures both craft register.
const char *const RED = "KRV_Strobe_Red";
const char *const GREEN = "KRV_Strobe_Green";
const char *const WHITE = "KRV_Strobe_White";
const char *const BLUE = "KRV_Strobe_Blue";

// VESSEL ["Corvane-1",1]: the named base class built for the vessel, flight model 1.
std::string Constructed(const char *base, const std::string &vessel);

std::string Tank(const char *max_kg, int handle);
std::string ExhaustTexture(const char *name);
// Every thruster of both craft: Isp 400000 m/s, no sea-level Isp, reference pressure 101400 Pa.
std::string Thruster(const char *pos, const char *dir, const char *max, int tank, int handle);
std::string Group(std::initializer_list<int> thrusters, int type, int handle);
// texture: a registered exhaust texture's name, or null for the simulator's own.
std::string Exhaust(int thruster, const char *length, const char *width, const char *pos,
                    const char *dir, const char *texture, int id);
std::string Stream(int thruster, const char *pos, const char *spec, int handle);
std::string LoadMesh(const char *name);
std::string AddMesh(const char *name, int index);

}  // namespace set_up_calls

#endif
