// How every command reads its arguments: the command names its options once, each with
// what it does, and one reader splits the arguments into those options, their values and
// the operands, and tells a mistake alike for every command.
#ifndef VESSELBENCH_TOOL_OPTIONS_H
#define VESSELBENCH_TOOL_OPTIONS_H

#include <functional>
#include <string>
#include <vector>

namespace vbcli {

// One option of a command: "--frames", which takes the argument after it as its value, or
// "--json", a flag.
struct Option {
    Option(const char *option_name, std::function<void(const std::string &)> take_value)
        : name(option_name), take(std::move(take_value)) {}
    Option(const char *option_name, std::function<void()> set_flag) : name(option_name), set(std::move(set_flag)) {}

    const char *name;
    std::function<void(const std::string &)> take;  // an option with a value
    std::function<void()> set;                      // a flag
};

// Hands each argument to its option, or to `operand`. Throws UsageError for an option that
// the command does not take (naming the nearest one it does, if one is near) and for an
// option without its value.
void ReadOptions(const std::vector<std::string> &args, const std::vector<Option> &options,
                 const std::function<void(const std::string &)> &operand);

// Whether the arguments ask for the command's help: --help or -h anywhere among them.
bool AsksForHelp(const std::vector<std::string> &args);

// " (did you mean X?)" for the candidate nearest to word, or "" when none is near enough
// to be a slip of the fingers: a letter wrong, missing, added or swapped with the next,
// about one slip in three letters.
std::string DidYouMean(const std::string &word, const std::vector<std::string> &candidates);

}  // namespace vbcli

#endif
