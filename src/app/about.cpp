/*
 * Shows the About box, a modal dialog with a centred text and an OK button. The text is split at
 * its newlines, each piece is wrapped word by word to the width of the text area, and each
 * finished line is padded to that full width, so one static text per row is enough to centre it.
 */
#include "app/about.h"

#include <sstream>

#include "app/tarvomain.h"
#include "data/version.h"
#include "shell/commands.h"
#include "shell/dialogs.h"

namespace {

const std::string kAboutText = std::string("Tarvo Eprom Programmer\n\nVersion ") + kTarvoVersion +
                               "\n\nPrograms the EPROMs of Midland Z-273 and AWA RT 85 radios";

// The line must not be longer than width, or the unsigned subtraction wraps. An odd space goes to
// the right: 4 characters in 21 get 8 on the left and 9 on the right.
std::string centred(const std::string& line, std::size_t width) {
    const std::size_t left = (width - line.size()) / 2;
    return std::string(left, ' ') + line + std::string(width - line.size() - left, ' ');
}

// Reading with >> folds runs of spaces into one. The width must be at least 1, since cutting a
// long word takes width characters off it each time.
void wrapParagraph(const std::string& paragraph, std::size_t width, std::vector<std::string>& lines) {
    std::istringstream words{paragraph};
    std::string word;
    std::string line;
    while (words >> word) {
        // At width 21 a word of 50 characters gives two full lines, and its last 8 characters go
        // on as an ordinary word.
        while (word.size() > width) {
            if (!line.empty()) lines.push_back(centred(line, width));
            line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (line.empty())
            line = word;
        else if (line.size() + 1 + word.size() <= width)
            line += " " + word;
        else {
            lines.push_back(centred(line, width));
            line = word;
        }
    }
    lines.push_back(centred(line, width));
}

}  // namespace

std::vector<std::string> centredLines(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        wrapParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start), width,
                      lines);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

void TVDemo::aboutDlgBox() {
    TModalDialog box{"About", 39, 15};
    const Bounds textArea{9, 2, 30, 11};
    const auto lines = centredLines(kAboutText, static_cast<std::size_t>(textArea.width()));
    // Lines that do not fit the height of the area are left out.
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < textArea.height(); ++i) {
        const int row = textArea.top + static_cast<int>(i);
        addStaticText(&box, lines[i], {textArea.left, row, textArea.right, row + 1});
    }
    box.addButton(" OK", cmOK, {15, 12, 25, 14}, true)->setFocus();
    box.execute();
}
