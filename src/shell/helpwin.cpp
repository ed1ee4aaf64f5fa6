#include "shell/helpwin.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

#include <final/final.h>

#include "shell/dialogs.h"
#include "shell/msgbox.h"
#include "shell/palette.h"

using finalcut::FPoint;
using finalcut::FSize;

namespace {

const std::string topicMark = ".topic";
constexpr std::size_t TAB_WIDTH = 8;
// The frame on both sides and a column of margin.
constexpr int HELP_WIDTH = HELP_TEXT_WIDTH + 3;
constexpr int HELP_HEIGHT = 19;

bool helpOpen = false;

class HelpOpenFlag {
public:
    HelpOpenFlag() { helpOpen = true; }
    ~HelpOpenFlag() { helpOpen = false; }
    HelpOpenFlag(const HelpOpenFlag&) = delete;
    HelpOpenFlag& operator=(const HelpOpenFlag&) = delete;
};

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
        if (first == std::string::npos)
            continue;
        const std::string number = item.substr(first, last - first + 1);
        if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9)
            continue;
        contexts.push_back(static_cast<unsigned>(std::stoul(number)));
    }
    return contexts;
}

std::string expandTabs(const std::string& line) {
    std::string out;
    for (char ch : line) {
        if (ch == '\t')
            out.append(TAB_WIDTH - out.size() % TAB_WIDTH, ' ');
        else
            out.push_back(ch);
    }
    return out;
}

bool isBlankLine(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

void trimBlankLines(std::vector<std::string>& lines) {
    while (!lines.empty() && isBlankLine(lines.back()))
        lines.pop_back();
    std::size_t leading = 0;
    while (leading < lines.size() && isBlankLine(lines[leading]))
        ++leading;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(leading));
}

bool isReadable(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

bool readWholeFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    contents = bytes.str();
    return !in.bad();
}

// The topic's text with the window's frame around it: the text view lies over the whole
// window, so its scroll bar stands in the right frame column.
class THelpText final : public finalcut::FTextView {
public:
    explicit THelpText(finalcut::FWidget* parent) : FTextView(parent) { ignorePadding(); }

    void resetColors() override {
        FTextView::resetColors();
        const finalcut::FColorPair text = paletteColors(PAL_HELP_TEXT);
        setForegroundColor(text.getForegroundColor());
        setBackgroundColor(text.getBackgroundColor());
    }

private:
    void drawBorder() override {
        const finalcut::FColorPair frame = paletteColors(PAL_HELP_FRAME_ACTIVE);
        setColor(frame.getForegroundColor(), frame.getBackgroundColor());
        finalcut::drawBorder(this, finalcut::FRect{FPoint{1, 1}, getSize()});
        const finalcut::FString title{" Help "};
        const auto column = static_cast<int>((getWidth() - title.getLength()) / 2 + 1);
        print() << FPoint{column, 1} << title;
        setColor(getForegroundColor(), getBackgroundColor());
    }
};

// The help window: scrolls with the cursor and page keys; ESC closes it.
class THelpWindow final : public TModalDialog {
public:
    explicit THelpWindow(const std::vector<std::string>& lines)
        : TModalDialog("Help", HELP_WIDTH, HELP_HEIGHT) {
        text.setGeometry(FPoint{1, 1}, FSize{HELP_WIDTH, HELP_HEIGHT});
        // An empty line handed over on its own would show twice.
        for (const std::string& line : lines)
            text.append(finalcut::FString{line.empty() ? " " : line});
        text.resetColors();
        text.setFocus();
    }

private:
    THelpText text{this};
};

}  // namespace

HelpFile HelpFile::parse(const std::string& contents) {
    HelpFile file;
    std::istringstream in(contents);
    std::vector<std::string>* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (isTopicLine(line)) {
            file.topics.emplace_back();
            current = &file.topics.back();
            for (unsigned ctx : topicContexts(line))
                file.byContext.emplace(ctx, file.topics.size() - 1);
        } else if (current != nullptr) {
            current->push_back(expandTabs(line));
        }
    }
    for (auto& topic : file.topics)
        trimBlankLines(topic);
    return file;
}

bool HelpFile::hasTopic(unsigned ctx) const { return byContext.count(ctx) != 0; }

std::vector<std::string> HelpFile::topic(unsigned ctx) const {
    auto found = byContext.find(ctx);
    if (found == byContext.end())
        found = byContext.find(0);
    if (found == byContext.end())
        return {};
    return topics[found->second];
}

std::string locateHelpFile(const std::string& exeDir) {
    if (isReadable(HELP_FILE_NAME))
        return HELP_FILE_NAME;
    if (exeDir.empty())
        return {};
    const std::string besideProgram = exeDir + "/" + HELP_FILE_NAME;
    return isReadable(besideProgram) ? besideProgram : std::string{};
}

std::string executableDir() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, static_cast<std::size_t>(length));
    const auto slash = program.rfind('/');
    return slash == std::string::npos ? std::string{} : program.substr(0, slash);
}

bool helpIsOpen() { return helpOpen; }

void showHelp(unsigned ctx) {
    if (helpOpen)
        return;
    HelpOpenFlag open;
    std::string contents;
    const std::string path = locateHelpFile(executableDir());
    if (path.empty() || !readWholeFile(path, contents)) {
        showError("Could not open help file");
        return;
    }
    THelpWindow window(HelpFile::parse(contents).topic(ctx));
    window.execute();
}
