/*
 * Splits the help text into topics in one pass over its lines, then answers lookups by context. A
 * topic line opens a new entry in topics and maps its contexts to that entry's index, so several
 * contexts can share one text. Blank edges are trimmed after the last line is in.
 */
#include "shell/helpfile.h"

#include <sstream>

namespace {

const std::string topicMark = ".topic";
constexpr std::size_t kTabWidth = 8;

// The mark must end the line or be followed by a space or tab, so ".topics" is ordinary text.
bool isTopicLine(const std::string& line) {
    return line.compare(0, topicMark.size(), topicMark) == 0 &&
           (line.size() == topicMark.size() || line[topicMark.size()] == ' ' ||
            line[topicMark.size()] == '\t');
}

// The contexts listed after ".topic"; entries that are not numbers are skipped.
std::vector<unsigned> topicContexts(const std::string& line) {
    std::vector<unsigned> contexts;
    std::stringstream list(line.substr(topicMark.size()));
    for (std::string item; std::getline(list, item, ',');) {
        const auto first = item.find_first_not_of(" \t");
        const auto last = item.find_last_not_of(" \t");
        if (first == std::string::npos) continue;
        const std::string number = item.substr(first, last - first + 1);
        // Nine digits at most keep stoul from throwing: 999999999 passes, a tenth digit drops the
        // entry.
        if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9) continue;
        contexts.push_back(static_cast<unsigned>(std::stoul(number)));
    }
    return contexts;
}

// Tab stops fall every 8 columns of the output: "ab" and a tab gives 8 - 2 = 6 spaces.
std::string expandTabs(const std::string& line) {
    std::string out;
    for (char ch : line) {
        if (ch == '\t')
            out.append(kTabWidth - out.size() % kTabWidth, ' ');
        else
            out.push_back(ch);
    }
    return out;
}

// Testing for spaces is enough, since parse has already expanded the tabs.
bool isBlankLine(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

void trimBlankLines(std::vector<std::string>& lines) {
    while (!lines.empty() && isBlankLine(lines.back())) lines.pop_back();
    std::size_t leading = 0;
    while (leading < lines.size() && isBlankLine(lines[leading])) ++leading;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(leading));
}

}  // namespace

HelpFile HelpFile::parse(const std::string& contents) {
    HelpFile file;
    std::istringstream in(contents);
    std::vector<std::string>* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        // A file converted to CR LF twice ends its lines in two CRs.
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (isTopicLine(line)) {
            file.topics.emplace_back();
            // Taken anew at each topic line, because emplace_back may move the topics and leave
            // the old pointer dangling.
            current = &file.topics.back();
            // emplace keeps an existing mapping, so a context listed again later still opens its
            // first topic.
            for (unsigned ctx : topicContexts(line)) file.byContext.emplace(ctx, file.topics.size() - 1);
        } else if (current != nullptr) {
            current->push_back(expandTabs(line));
        }
    }
    for (auto& topic : file.topics) trimBlankLines(topic);
    return file;
}

bool HelpFile::hasTopic(unsigned ctx) const { return byContext.count(ctx) != 0; }

std::vector<std::string> HelpFile::topic(unsigned ctx) const {
    auto found = byContext.find(ctx);
    if (found == byContext.end()) found = byContext.find(0);
    if (found == byContext.end()) return {};
    return topics[found->second];
}
