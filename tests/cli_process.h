// Running the built vesselbench as a user does, in a folder of the test's own, and
// looking at what it printed.
#ifndef TESTS_CLI_PROCESS_H
#define TESTS_CLI_PROCESS_H

#include <string>
#include <vector>

struct Outcome {
    int status = -1;  // exit status; -1 if the program did not exit normally
    std::string out, err;
    std::vector<std::string> OutLines() const;
    std::vector<std::string> ErrLines() const;
};

// Runs build/bin/vesselbench with args in the folder cwd, standard input empty.
Outcome RunVesselbench(const std::vector<std::string> &args, const std::string &cwd);

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    std::string operator/(const std::string &relative) const { return path_ + "/" + relative; }
    // Writes a file (folders made as needed); the content is taken byte for byte.
    void Write(const std::string &relative, const std::string &content) const;
    void Link(const std::string &relative, const std::string &target) const;
    void MakeFolder(const std::string &relative) const;
    bool Exists(const std::string &relative) const;
    std::string Read(const std::string &relative) const;
    // Files left anywhere below the folder whose name ends in suffix.
    std::vector<std::string> FilesEndingIn(const std::string &suffix) const;

private:
    std::string path_;
};

// A simulator folder of the test's own: the build tree's class configurations and
// modules linked in, an empty Scenarios/ folder, and the fixture modules.
void MakeRoot(const TempDir &dir);

// Whether text is exactly one JSON value (object, array, string, number, true, false, null).
bool IsJson(const std::string &text);

#endif
