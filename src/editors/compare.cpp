/*
 * Compares an image file with the data on screen and lists the differences in a modal window. The
 * command picks and reads the file, settles which radio type to decode it as, and passes the
 * resulting lines to the window. The data on screen is encoded into a temporary image for a
 * comparison of bytes; when that cannot be done, only decoded values are compared.
 */
#include "editors/compare.h"

#include "data/data.h"
#include "data/diff.h"
#include "platform/fileops.h"
#include "rules/imagediff.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "shell/filedlg.h"
#include "shell/fileflows.h"
#include "shell/helpctxs.h"
#include "shell/msgbox.h"
#include "shell/radiofit.h"

namespace {

constexpr const char* kNoDifferences = "No differences";
constexpr const char* kScreenName = "data on screen";
// The whole desktop of the 80 x 25 screen but a column and a row each side.
constexpr int kWindowWidth = 78;
constexpr int kWindowHeight = 21;

class TDifferences final : public TModalDialog {
public:
    TDifferences(const std::string& fileName, const std::vector<std::string>& lines)
        : TModalDialog{"Differences", kWindowWidth, kWindowHeight} {
        setHelpCtx(hcDifferences);
        addStaticText(this, fileName + " -> " + kScreenName, {2, 1, kWindowWidth - 2, 2});
        auto* list = new TListBox{this};
        place(*list, {2, 2, kWindowWidth - 2, kWindowHeight - 4});
        for (const std::string& line : lines) list->insert(screenString(line));
        // A click on a list row closes the window just as the OK button does.
        list->addCallback("clicked", [this] { endModal(cmOK); });
        addButton("O~K~", cmOK,
                  {kWindowWidth / 2 - 5, kWindowHeight - 3, kWindowWidth / 2 + 5, kWindowHeight - 1}, true);
        list->setFocus();
    }
};

// Accepts only a file of exactly kImageSize bytes. A shorter one reads without error but is still
// refused, and like one that is too large it gets a second line with its size; other failures show
// the first line alone.
bool readImage(const std::string& path, std::string& bytes) {
    const FileRead read = FL_ReadWholeFile(path, bytes, kImageSize);
    if (read.status == FileRead::Read && read.size == kImageSize) return true;
    std::string why = "Problem opening file";
    if (read.status == FileRead::TooLarge || read.status == FileRead::Read)
        why += "\n" + imageSizeWarning(read.size);
    showWarning(why);
    return false;
}

}  // namespace

std::vector<std::string> differencesFromScreen(const std::string& fileName, const uint8_t* fileBytes,
                                               uint8_t fileType) {
    const ComparedImage file{fileName, fileBytes, DT_DecodeImage(fileBytes, fileType)};
    // The bytes are those Save would write now.
    uint8_t onScreen[kImageSize];
    std::vector<std::string> lines;
    // When encoding fails, onScreen holds nothing usable, so the other branch never reads it.
    if (DT_EncodeImage(onScreen)) {
        const ImageComparison comparison =
            compareImages(file, {kScreenName, onScreen, DT_ModelOf()}, currentEprom);
        lines = comparison.notes;
        lines.insert(lines.end(), comparison.lines.begin(), comparison.lines.end());
    } else {
        lines.push_back(std::string(kScreenName) + ": no band row to encode it with; comparing values only");
        // A file that did not decode has no values to compare, which leaves the note above as the
        // only line.
        if (file.model.decoded) {
            const std::vector<std::string> values = DT_ModelDifferences(file.model, DT_ModelOf());
            lines.insert(lines.end(), values.begin(), values.end());
        }
    }
    // Only the byte comparison can get here with no lines. Without a band row the note is already
    // listed, so equal values show the note and not "No differences".
    if (lines.empty()) lines.push_back(kNoDifferences);
    return lines;
}

void showDifferences(const std::string& fileName, const std::vector<std::string>& lines) {
    TDifferences window{fileName, lines};
    window.execute();
}

void compareCommand() {
    std::string path, bytes;
    if (!runFileDialog(
            {kImagePattern, "Compare With File", FileButton::Open, hcOpenDialog, kImageFileHistory}, path) ||
        !readImage(path, bytes))
        return;
    const std::string name = filedlg::baseName(path);
    // This points into bytes, which must stay alive and unchanged until the comparison is done.
    const auto* image = reinterpret_cast<const uint8_t*>(bytes.data());
    // The data on screen stays as it is: only the file is read as the radio it fits.
    showDifferences(name, differencesFromScreen(name, image, askImageRadioType(image)));
}
