// What a module built for the simulator's own ABI (Visual C++'s) would otherwise get from
// the static part of the Visual C++ runtime or from MinGW's libraries. The module links
// only the runtime DLLs that every Windows with the simulator's current release has:
// vcruntime140.dll (exception handling) and the universal C runtime, ucrtbase.dll
// (malloc, strtod, printf). Compiled only into the modules of those builds.
#include <cstdarg>
#include <cstddef>
#include <new>

extern "C" {

// Tells the linker that the module uses floating point; the static runtime defines it.
int _fltused = 0;

// The universal C runtime's allocator and its one printf engine.
void *__cdecl malloc(std::size_t size);
void __cdecl free(void *block);
double __cdecl strtod(const char *text, char **end);
int __cdecl __stdio_common_vsprintf(unsigned long long options, char *buffer, std::size_t count,
                                    const char *format, void *locale, va_list args);

// snprintf's C99 result: the length the whole text would have, whatever fits.
const unsigned long long UCRT_STANDARD_SNPRINTF_BEHAVIOR = 0x2;

// The C++ headers route snprintf to MinGW's own conforming printf; here it is the C
// runtime's, which formats doubles exactly as well.
int __cdecl __mingw_vsnprintf(char *buffer, std::size_t count, const char *format, va_list args) {
    return __stdio_common_vsprintf(UCRT_STANDARD_SNPRINTF_BEHAVIOR, buffer, count, format, nullptr, args);
}

// The same for strtod: the C runtime's is correctly rounded too.
double __cdecl __mingw_strtod(const char *text, char **end) { return strtod(text, end); }

}  // extern "C"

namespace std {
const nothrow_t nothrow{};
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return malloc(size ? size : 1); }
void operator delete(void *p) noexcept { free(p); }
void operator delete(void *p, std::size_t) noexcept { free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { free(p); }
