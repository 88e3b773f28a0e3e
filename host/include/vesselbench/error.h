// Errors of the bench: what went wrong, and where (a file and a line where there is one).
#ifndef VESSELBENCH_ERROR_H
#define VESSELBENCH_ERROR_H

#include <stdexcept>
#include <string>

#include "vesselbench/export.h"

namespace vbench {

class VB_API BenchError : public std::runtime_error {
public:
    explicit BenchError(const std::string &what) : std::runtime_error(what) {}
    BenchError(const std::string &file, const std::string &what)
        : std::runtime_error(file + ": " + what), file_(file) {}
    BenchError(const std::string &file, int line, const std::string &what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what), file_(file), line_(line) {}

    const std::string &file() const { return file_; }
    int line() const { return line_; }

private:
    std::string file_;
    int line_ = 0;
};

}  // namespace vbench

#endif
