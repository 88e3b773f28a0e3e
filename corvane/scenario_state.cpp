// The heavy ship's own scenario line: "DOCK <status> <position>" after the simulator's
// default lines.
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "corvane.h"

namespace {

const int SCENARIO_LINE_MAX = 255;  // characters the simulator reads of one scenario line
const int LINE_INDENT = 2;          // blanks before each line of a vessel's block
const int DOCK_KEY_LENGTH = 4;      // "DOCK"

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Digits, an optional point and more digits, at least one digit in all; the length, or 0.
size_t MantissaLength(const char *p, bool hex) {
    size_t n = 0, digits = 0;
    for (; hex ? IsHexDigit(p[n]) : IsDigit(p[n]); n++) digits++;
    if (p[n] == '.')
        for (n++; hex ? IsHexDigit(p[n]) : IsDigit(p[n]); n++) digits++;
    return digits ? n : 0;
}

// An exponent marker, an optional sign and at least one decimal digit; the length, or 0.
size_t ExponentLength(const char *p, char marker) {
    if (p[0] != marker && p[0] != marker - 'a' + 'A') return 0;
    size_t n = 1;
    if (p[n] == '+' || p[n] == '-') n++;
    if (!IsDigit(p[n])) return 0;
    while (IsDigit(p[n])) n++;
    return n;
}

// The length of the unsigned number that the %lf conversion of the C locale reads at p:
// hexadecimal ("0x1.8p3") or decimal ("1.5e3"). Infinity and NaN are left out, as the
// position must be finite.
size_t NumberLength(const char *p) {
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        size_t m = MantissaLength(p + 2, true);
        if (m) return 2 + m + ExponentLength(p + 2 + m, 'p');
    }
    size_t m = MantissaLength(p, false);
    return m ? m + ExponentLength(p + m, 'e') : 0;
}

// Converts the number text of n characters at p with strtod, whatever the C locale: the
// point is handed over as the locale's own decimal point.
bool ConvertNumber(const char *p, size_t n, double &value) {
    const char *point = std::localeconv()->decimal_point;
    size_t point_length = point && *point ? std::strlen(point) : 0;
    if (!point_length) point = ".", point_length = 1;
    size_t size = n + point_length + 1;
    char small[128];
    char *text = size <= sizeof small ? small : static_cast<char *>(std::malloc(size));
    if (!text) return false;
    size_t k = 0;
    for (size_t i = 0; i < n; i++) {
        if (p[i] == '.') {
            std::memcpy(text + k, point, point_length);
            k += point_length;
        } else {
            text[k++] = p[i];
        }
    }
    text[k] = '\0';
    char *end = 0;
    double v = std::strtod(text, &end);
    bool whole = end == text + k;
    if (text != small) std::free(text);
    if (!whole || !std::isfinite(v)) return false;  // too large for a double
    value = v;  // too small for a double: 0 or the nearest subnormal, as %lf reads it
    return true;
}

// A finite floating-point number after white space, decimal or hexadecimal.
bool ScanDouble(const char *&p, double &value) {
    const char *q = SkipSpace(p);
    bool negative = *q == '-';
    if (*q == '+' || *q == '-') q++;
    size_t n = NumberLength(q);
    double v = 0.0;
    if (!n || !ConvertNumber(q, n, v)) return false;
    value = negative ? -v : v;
    p = q + n;
    return true;
}

// The printf family writes the decimal point of the C locale, which a host may have set to
// a comma; the line is read with a point whatever the locale, so it is written with one.
void PointAsInTheCLocale(char *text) {
    const char *point = std::localeconv()->decimal_point;
    size_t length = point ? std::strlen(point) : 0;
    if (!length || (length == 1 && *point == '.')) return;
    for (char *at = text; *at; at++) {
        size_t k = 0;
        while (k < length && at[k] == point[k]) k++;
        if (k < length) continue;
        *at = '.';
        std::memmove(at + 1, at + length, std::strlen(at + length) + 1);
        return;
    }
}

// "%d %.Nf" (fixed) or "%d %.Ng", with a point whatever the locale.
void WriteDock(char *text, size_t size, int status, bool fixed, int digits, double value) {
    std::snprintf(text, size, fixed ? "%d %.*f" : "%d %.*g", status, digits, value);
    PointAsInTheCLocale(text);
}

// "%d %.Ng" with the fewest digits N (up to 17, which always suffice) that give value back.
void WriteExact(char *text, size_t size, int status, double value) {
    for (int digits = 15; digits <= 17; digits++) {
        WriteDock(text, size, status, false, digits, value);
        const char *p = std::strchr(text, ' ');
        double back;
        if (ScanDouble(p, back) && back == value) return;
    }
}

}  // namespace

void Corvane::SaveState(FILEHANDLE scn) {
    SaveDefaultState(scn);
    char cbuf[256];
    WriteDock(cbuf, sizeof cbuf, dock_status, true, 4, dock_proc);
    int length = (int)std::strlen(cbuf);
    // A position of enormous magnitude would not fit the fixed-point form on one scenario
    // line; the shortest exponent form that reads back as the same double does.
    if (LINE_INDENT + DOCK_KEY_LENGTH + 1 + length > SCENARIO_LINE_MAX)
        WriteExact(cbuf, sizeof cbuf, dock_status, dock_proc);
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
