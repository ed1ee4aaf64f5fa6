// The command line of one tarvo-cli command: its files and options.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct AcceptedOptions {
    std::set<std::string> flags;      // options without a value, such as -q
    std::set<std::string> withValue;  // options followed by a value, such as --type
};

struct Arguments {
    std::vector<std::string> files;
    std::set<std::string> flags;
    std::map<std::string, std::string> values;
    std::string error;  // a usage error, empty when the line was understood

    bool has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::string value(const std::string& option, const std::string& fallback) const;
};

// argv after the command word; "--" ends the options.
Arguments parseArguments(const std::vector<std::string>& words, const AcceptedOptions& accepted);
