/*
 * Sorts the words of a command line into files, flags and option values, stopping at the first
 * usage error, which leaves the earlier words stored.
 */
#include "cli/cliargs.h"

std::string Arguments::value(const std::string& option, const std::string& fallback) const {
    const auto found = values.find(option);
    return found == values.end() ? fallback : found->second;
}

Arguments parseArguments(const std::vector<std::string>& words, const AcceptedOptions& accepted) {
    Arguments args;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size() && args.error.empty(); ++i) {
        const std::string& word = words[i];
        if (optionsEnded || word.empty() || word[0] != '-' || word == "-") {
            args.files.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (accepted.flags.count(word)) {
            args.flags.insert(word);
        } else if (accepted.withValue.count(word)) {
            // The next word is taken whatever it looks like, so "--type -q" gives --type the value
            // "-q"; a repeated option keeps its last value.
            if (i + 1 == words.size())
                args.error = "option " + word + " needs a value";
            else
                args.values[word] = words[++i];
        } else {
            args.error = "unknown option " + word;
        }
    }
    return args;
}
