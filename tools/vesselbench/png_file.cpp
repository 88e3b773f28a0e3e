/*
 * Writes an RGBA buffer as a PNG file through libpng, or, in a build without it, answers false and
 * throws instead. The picture goes into a vbench::OutputFile that is committed only once libpng
 * has finished; a failure throws before that.
 */
#include "png_file.h"

#include "vesselbench/error.h"
#include "vesselbench/output_file.h"

#if VB_HAVE_PNG
#include <png.h>
#endif

namespace vbcli {

#if VB_HAVE_PNG

bool CanWritePng() { return true; }

namespace {

// libpng reports its errors by a long jump back into WritePng, which then throws.
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Returning from the warning handler lets libpng carry on, so warnings are dropped.
void Quiet(png_structp, png_const_charp) {}

}  // namespace

void WritePng(const std::string &path, int width, int height, const std::vector<std::uint8_t> &rgba) {
    vbench::OutputFile out(path);
    std::vector<png_bytep> rows((size_t)height);
    // The rows point into rgba without a copy, so it must hold width * height * 4 bytes. The cast
    // is for libpng's parameter type.
    for (int y = 0; y < height; y++) rows[y] = const_cast<png_bytep>(&rgba[(size_t)y * width * 4]);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw vbench::BenchError(path, "out of memory for the PNG writer");
    }
    // The file and the rows are made before this point, so the jump skips no destructors.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw vbench::BenchError(path, "cannot write the PNG");
    }
    png_init_io(png, out.file());
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    out.Commit();
}

#else

bool CanWritePng() { return false; }

void WritePng(const std::string &path, int, int, const std::vector<std::uint8_t> &) {
    throw vbench::BenchError(path, "this vesselbench was built without libpng and writes no PNG");
}

#endif

}  // namespace vbcli
