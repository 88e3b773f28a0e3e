/*
 * Sorts a command's arguments by the table of options it passes in. ReadOptions goes from left to
 * right and calls each option's function as it meets it, so a repeated option runs again, and what
 * came before a mistake has already been handed over when UsageError is thrown. For an unknown
 * option it adds the hint of DidYouMean, which ranks the known names by Slips.
 */
#include "options.h"

#include <algorithm>

#include "commands.h"

namespace vbcli {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Slips between a and b in any letter case: letters changed, left out, added, or two
// neighbours swapped (the optimal string alignment distance).
size_t Slips(const std::string &a, const std::string &b) {
    // d[i][j] holds the slips between the first i letters of a and the first j of b; row and
    // column 0 are all letters left out or added.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); i++) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); j++) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); i++)
        for (size_t j = 1; j <= b.size(); j++) {
            size_t changed = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::string DidYouMean(const std::string &word, const std::vector<std::string> &candidates) {
    // Leading dashes do not count towards the length, so they earn no extra slips; a word of
    // dashes alone has 0 letters. "--frmaes" has 6 and may differ by 2; "--frames" is one swap
    // away.
    size_t letters = word.size() - std::min(word.find_first_not_of('-'), word.size());
    size_t allowed = std::max<size_t>(1, letters / 3), best = allowed + 1;
    const std::string *nearest = nullptr;
    for (const std::string &c : candidates) {
        size_t slips = Slips(word, c);
        // Being strict, this keeps the earlier candidate on a tie.
        if (slips < best) best = slips, nearest = &c;
    }
    return nearest ? " (did you mean " + *nearest + "?)" : "";
}

bool AsksForHelp(const std::vector<std::string> &args) {
    return std::any_of(args.begin(), args.end(), [](const std::string &a) { return a == "--help" || a == "-h"; });
}

void ReadOptions(const std::vector<std::string> &args, const std::vector<Option> &options,
                 const std::function<void(const std::string &)> &operand) {
    for (size_t i = 0; i < args.size(); i++) {
        const std::string &a = args[i];
        if (a.empty() || a[0] != '-') {
            operand(a);
            continue;
        }
        auto known = std::find_if(options.begin(), options.end(), [&](const Option &o) { return a == o.name; });
        if (known == options.end()) {
            std::vector<std::string> names;
            for (const Option &o : options) names.push_back(o.name);
            throw UsageError{"unknown option " + a + DidYouMean(a, names)};
        }
        if (known->set) {
            known->set();
            continue;
        }
        // The next argument is taken as the value whatever it looks like, even with a leading
        // dash.
        if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
        known->take(args[++i]);
    }
}

}  // namespace vbcli
