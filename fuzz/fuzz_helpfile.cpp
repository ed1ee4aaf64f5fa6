// Any help file text: parsing never fails, topic lines are clean text of the file, a context
// without a topic shows the index, and writing the topics out again parses to the same topics.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "shell/helpfile.h"

namespace {

// Aborting makes the fuzzer keep the input as a crash, and unlike assert it also works when NDEBUG
// is set.
void require(bool condition) {
    if (!condition) std::abort();
}

// Contexts the program's menus and dialogs use, and a few beyond.
constexpr unsigned kProbedContexts = 128;

// Lets a parsed line be matched with its source even where the spacing differs: "a", tab, "b" and
// "a", two spaces, "b" both become "ab".
std::string withoutSpace(const std::string& line) {
    std::string out;
    for (char ch : line)
        if (ch != ' ' && ch != '\t' && ch != '\r') out.push_back(ch);
    return out;
}

std::set<std::string> inputLines(const std::string& text) {
    std::set<std::string> lines;
    std::size_t start = 0;
    // With <= the piece after a last newline is taken too, so an empty text yields one empty line.
    // Where no newline is left, end becomes text.size() and start passes it, which ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.insert(withoutSpace(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

// An empty line counts as blank as well; a tab does not.
bool isBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

void requireCleanTopic(const std::vector<std::string>& topic, const std::set<std::string>& source) {
    // front() and back() need at least one line.
    if (topic.empty()) return;
    require(!isBlank(topic.front()) && !isBlank(topic.back()));
    for (const std::string& line : topic) {
        require(line.find_first_of("\t\n") == std::string::npos);
        require(source.count(withoutSpace(line)) == 1);
    }
}

std::string written(const HelpFile& help) {
    std::string text;
    for (unsigned ctx = 0; ctx < kProbedContexts; ++ctx) {
        // A context without a topic answers with the index, so without this check the index would
        // be written out as a topic of its own.
        if (!help.hasTopic(ctx)) continue;
        text += ".topic " + std::to_string(ctx) + "\n";
        for (const std::string& line : help.topic(ctx)) text += line + "\n";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const HelpFile help = HelpFile::parse(text);
    const std::set<std::string> source = inputLines(text);
    // Context 0 is the index. When the file has none, a context without a topic must give no lines
    // at all.
    const std::vector<std::string> index = help.hasTopic(0) ? help.topic(0) : std::vector<std::string>{};
    for (unsigned ctx = 0; ctx < kProbedContexts; ++ctx) {
        const std::vector<std::string> topic = help.topic(ctx);
        if (!help.hasTopic(ctx)) require(topic == index);
        requireCleanTopic(topic, source);
    }
    const HelpFile again = HelpFile::parse(written(help));
    for (unsigned ctx = 0; ctx < kProbedContexts; ++ctx) {
        require(again.hasTopic(ctx) == help.hasTopic(ctx));
        if (help.hasTopic(ctx)) require(again.topic(ctx) == help.topic(ctx));
    }
    return 0;
}
