/*
 * Each builder joins one line of text from the call's name, its arguments in brackets and, for
 * most, the result after an arrow. They share the small quoting and handle helpers and keep no
 * state, so their order is free. Masses, positions and directions arrive as text and are pasted in
 * unchanged, so a caller must spell them exactly as the journal does.
 */
#include "set_up_calls.h"

namespace set_up_calls {

namespace {

std::string N(int n) { return std::to_string(n); }
std::string Quoted(const std::string &s) { return "\"" + s + "\""; }
// The inner parentheses make a std::string first, because two C strings cannot be added.
std::string Handle(const char *kind, int n) { return Quoted(kind + (":" + N(n))); }

}  // namespace

std::string Constructed(const char *base, const std::string &vessel) {
    return std::string(base) + " [" + Quoted(vessel) + ",1]";
}

std::string Tank(const char *max_kg, int handle) {
    return std::string("CreatePropellantResource [") + max_kg + ",-1,1] -> " +
           Handle("tank", handle);
}

std::string ExhaustTexture(const char *name) {
    return "oapiRegisterExhaustTexture [" + Quoted(name) + "] -> " +
           Quoted(std::string("texture:") + name);
}

std::string Thruster(const char *pos, const char *dir, const char *max, int tank, int handle) {
    return std::string("CreateThruster [") + pos + "," + dir + "," + max + "," +
           Handle("tank", tank) + ",400000,0,101400] -> " + Handle("thruster", handle);
}

std::string Group(std::initializer_list<int> thrusters, int type, int handle) {
    std::string list;
    // The comma goes before all but the first handle: thrusters {1, 2} give
    // "thruster:1","thruster:2", and an empty list leaves [].
    for (int t : thrusters) list += (list.empty() ? "" : ",") + Handle("thruster", t);
    return "CreateThrusterGroup [[" + list + "]," + N((int)thrusters.size()) + "," + N(type) +
           "] -> " + Handle("group", handle);
}

std::string Exhaust(int thruster, const char *length, const char *width, const char *pos,
                    const char *dir, const char *texture, int id) {
    // Null is tested first, since a std::string cannot be built from it; it becomes a bare null,
    // without quotes.
    std::string tex = texture ? Quoted(std::string("texture:") + texture) : "null";
    return "AddExhaust [" + Handle("thruster", thruster) + "," + length + "," + width + "," +
           pos + "," + dir + "," + tex + "] -> " + N(id);
}

std::string Stream(int thruster, const char *pos, const char *spec, int handle) {
    return "AddExhaustStream [" + Handle("thruster", thruster) + "," + pos + "," + spec +
           "] -> " + Handle("stream", handle);
}

std::string LoadMesh(const char *name) {
    return "oapiLoadMeshGlobal [" + Quoted(name) + "] -> " + Quoted(std::string("mesh:") + name);
}

std::string AddMesh(const char *name, int index) {
    // The mesh argument must match the result text of LoadMesh for the same name.
    return "AddMesh [" + Quoted(std::string("mesh:") + name) + ",null] -> " + N(index);
}

}  // namespace set_up_calls
