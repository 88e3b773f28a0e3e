// Pictures as PNG files, written through libpng and the bench's output writer.
#ifndef VESSELBENCH_TOOL_PNG_FILE_H
#define VESSELBENCH_TOOL_PNG_FILE_H

#include <cstdint>
#include <string>
#include <vector>

namespace vbcli {

// Whether this vesselbench was built with libpng.
bool CanWritePng();

// An 8-bit RGBA picture, rows from the top; "-" is standard output. Throws BenchError.
void WritePng(const std::string &path, int width, int height, const std::vector<std::uint8_t> &rgba);

}  // namespace vbcli

#endif
