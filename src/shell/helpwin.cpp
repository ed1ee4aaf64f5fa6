#include "shell/helpwin.h"

#include <fcntl.h>
#include <unistd.h>

#include <final/final.h>

#include "platform/fileops.h"
#include "shell/dialogs.h"
#include "shell/msgbox.h"
#include "shell/palette.h"

using finalcut::FPoint;
using finalcut::FSize;

namespace {

// The frame on both sides and a column of margin.
constexpr int kHelpWidth = kHelpTextWidth + 3;
constexpr int kHelpHeight = 19;

bool helpOpen = false;

class HelpOpenFlag {
public:
    HelpOpenFlag() { helpOpen = true; }
    ~HelpOpenFlag() { helpOpen = false; }
    HelpOpenFlag(const HelpOpenFlag&) = delete;
    HelpOpenFlag& operator=(const HelpOpenFlag&) = delete;
};

// A help file is text of a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxHelpBytes = 1 << 20;

// Opened as every file is, so that a FIFO or a device in its place never blocks.
bool isReadable(const std::string& path) {
    const int fd = FL_OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool readWholeFile(const std::string& path, std::string& contents) {
    return FL_ReadWholeFile(path, contents, kMaxHelpBytes).status == FileRead::Read;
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
        : TModalDialog("Help", kHelpWidth, kHelpHeight) {
        text.setGeometry(FPoint{1, 1}, FSize{kHelpWidth, kHelpHeight});
        // An empty line handed over on its own would show twice.
        for (const std::string& line : lines) text.append(screenString(line.empty() ? " " : line));
        text.resetColors();
        text.setFocus();
    }

private:
    THelpText text{this};
};

}  // namespace

std::string locateHelpFile(const std::string& exeDir) {
    if (isReadable(kHelpFileName)) return kHelpFileName;
    if (exeDir.empty()) return {};
    // Relative to the program, so an installed tree works under any prefix and when staged.
    for (const std::string& dir : {exeDir, exeDir + "/" + TARVO_DATA_FROM_BIN}) {
        const std::string path = dir + "/" + kHelpFileName;
        if (isReadable(path)) return path;
    }
    return {};
}

std::string executableDir() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string program(path, static_cast<std::size_t>(length));
    const auto slash = program.rfind('/');
    return slash == std::string::npos ? std::string{} : program.substr(0, slash);
}

void showHelp(unsigned ctx) {
    if (helpOpen) return;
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
