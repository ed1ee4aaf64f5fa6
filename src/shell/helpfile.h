// The help file's text, parsed into topics by help context, without any user interface.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The help file's own format: a line ".topic N" (or ".topic N,M,...") opens the topic of those
// help contexts, and the lines up to the next ".topic" are its text. Lines before the first
// ".topic" are the file's own notes.
class HelpFile {
public:
    static HelpFile parse(const std::string& contents);

    bool hasTopic(unsigned ctx) const;
    // The topic of the context, or the index topic 0 for a context without one; empty when
    // the file has neither.
    std::vector<std::string> topic(unsigned ctx) const;

private:
    std::vector<std::vector<std::string>> topics;
    std::map<unsigned, std::size_t> byContext;
};
