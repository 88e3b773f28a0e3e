// The heavy ship's own scenario line: "DOCK <status> <position>" after the simulator's
// default lines.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "corvane.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDockKey(const char *line) {
    const char KEY[] = "DOCK";
    for (int i = 0; i < 4; i++) {
        char c = line[i];
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        if (c != KEY[i]) return false;  // also stops at the end of a short line
    }
    return true;
}

const char *SkipSpace(const char *p) {
    while (IsSpace(*p)) p++;
    return p;
}

const char *End(const char *p) {
    while (*p) p++;
    return p;
}

// A signed decimal int after white space. A number that does not fit reads as nothing.
bool ScanInt(const char *&p, int &value) {
    const char *q = SkipSpace(p);
    bool negative = *q == '-';
    if (*q == '+' || *q == '-') q++;
    if (*q < '0' || *q > '9') return false;
    long long v = 0;
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    for (; *q >= '0' && *q <= '9'; q++) {
        v = v * 10 + (*q - '0');
        if (v > limit) return false;
    }
    value = (int)(negative ? -v : v);
    p = q;
    return true;
}

// A finite floating-point number after white space, decimal or hexadecimal.
bool ScanDouble(const char *&p, double &value) {
    const char *q = SkipSpace(p);
    bool negative = *q == '-';
    if (*q == '+' || *q == '-') q++;
    if (*q == '+' || *q == '-') return false;
    const char *end = End(q);
    double v = 0.0;
    std::from_chars_result r = {q, std::errc::invalid_argument};
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X'))
        r = std::from_chars(q + 2, end, v, std::chars_format::hex);
    if (r.ec != std::errc()) r = std::from_chars(q, end, v);
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    value = negative ? -v : v;
    p = r.ptr;
    return true;
}

}  // namespace

void Corvane::SaveState(FILEHANDLE scn) {
    SaveDefaultState(scn);
    char cbuf[256];
    std::snprintf(cbuf, sizeof cbuf, "%d %0.4f", dock_status, dock_proc);
    char key[] = "DOCK";
    oapiWriteScenario_string(scn, key, cbuf);
}

void Corvane::LoadState(FILEHANDLE scn, void *status) {
    char *line;
    while (oapiReadScenario_nextline(scn, line)) {
        if (IsDockKey(line)) {
            const char *p = line + 4;
            if (ScanInt(p, dock_status)) ScanDouble(p, dock_proc);
        } else {
            ParseScenarioLineEx(line, status);
        }
    }
    SetAnimState(anim_dock, dock_proc);
    SetAnimState(anim_rotor, rotor_proc);
}
