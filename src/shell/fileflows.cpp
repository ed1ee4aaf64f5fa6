#include "shell/fileflows.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "data/data.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "shell/filedlg.h"
#include "shell/fileops.h"
#include "shell/msgbox.h"

namespace {

constexpr const char* IMAGE_PATTERN = "*.dat";
constexpr unsigned hcOpenDialog = 19;
constexpr unsigned hcSaveAsDialog = 16;
constexpr int FILE_HISTORY = 100;

// The model as it stood before a decode, put back when the image cannot be decoded, so that
// the windows and a later Save still see the data they showed.
struct ModelSnapshot {
    ChannelRecord channels[NUM_CHANNELS];
    uint8_t scanA[SCAN_SLOTS];
    uint8_t scanB[SCAN_SLOTS];
    uint8_t func1[6];
    Func2Record func2;
    HeadingRecord heading;
    uint8_t rt[3];
    uint8_t freq[2];
    CenterRecord centre;
    uint8_t eprom;

    void capture()
    {
        std::copy(std::begin(channelData), std::end(channelData), channels);
        std::copy(std::begin(scanArrayA), std::end(scanArrayA), scanA);
        std::copy(std::begin(scanArrayB), std::end(scanArrayB), scanB);
        std::copy(std::begin(storeFunc1), std::end(storeFunc1), func1);
        func2 = storeFunc2;
        heading = storeHeading;
        std::copy(std::begin(RTdata), std::end(RTdata), rt);
        std::copy(std::begin(freqStorage), std::end(freqStorage), freq);
        centre = centerVal;
        eprom = currentEprom;
    }

    void restore() const
    {
        std::copy(std::begin(channels), std::end(channels), channelData);
        std::copy(std::begin(scanA), std::end(scanA), scanArrayA);
        std::copy(std::begin(scanB), std::end(scanB), scanArrayB);
        std::copy(std::begin(func1), std::end(func1), storeFunc1);
        storeFunc2 = func2;
        storeHeading = heading;
        std::copy(std::begin(rt), std::end(rt), RTdata);
        std::copy(std::begin(freq), std::end(freq), freqStorage);
        centerVal = centre;
        currentEprom = eprom;
    }
};

bool fileExists(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

// The saved state is recorded before the box tells of it, so that the changed marker and the
// file name already show it while the box is up, and no screen after the box shows it stale.
void savedSuccessfully(const std::string& path)
{
    currentFileName = path;
    DataChanged = 0;
    showInformation("  Saved!");
}

}  // namespace

void newImageCommand()
{
    if (DataChanged != 0 &&
        askYesNo(MsgKind::Warning, "You Will Lose Current Data. Continue?") != Answer::Yes)
        return;
    DT_InitAllData();
    broadcastRefresh();
    currentFileName.clear();
    DataChanged = 0;
}

void openImageCommand(const std::string& pattern)
{
    if (!offerToSaveFirst("WARNING: Data Has Changed. Save First?"))
        return;
    std::string path;
    if (!runFileDialog({pattern, "Open a File", FileButton::Open, hcOpenDialog, FILE_HISTORY}, path))
        return;
    loadImageFile(path);
}

bool loadImageFile(const std::string& path)
{
    if (!FL_LoadImageFile(path)) {
        showWarning("Problem opening file");
        return false;
    }
    ModelSnapshot before;
    before.capture();
    if (DT_ReadFile() == 0) {
        before.restore();
        showWarning("Problem reading file");
        return false;
    }
    currentFileName = path;
    applyRadioTypeRule(currentEprom);
    broadcastRefresh();
    DataChanged = 0;
    return true;
}

void saveImageCommand()
{
    if (currentFileName.empty()) {
        postCommand(cmSaveImageAs);
        return;
    }
    switch (FL_SaveModelFile(currentFileName)) {
    case SaveResult::Saved:
        savedSuccessfully(currentFileName);
        break;
    case SaveResult::OpenFailed:
        showWarning("Problem Opening File");
        break;
    case SaveResult::EncodeFailed:
    case SaveResult::WriteFailed:
        showWarning("Problem saving file");
        break;
    }
}

bool chooseSaveAsPath(std::string& path)
{
    if (!runFileDialog({IMAGE_PATTERN, "Save File As", FileButton::OK, hcSaveAsDialog, FILE_HISTORY},
                       path))
        return false;
    return !fileExists(path) ||
           askYesNoCancel(MsgKind::Warning, "WARNING: Overwrite Existing File ?") == Answer::Yes;
}

bool saveImageAsCommand()
{
    std::string path;
    if (!chooseSaveAsPath(path))
        return false;
    switch (FL_SaveModelFile(path)) {
    case SaveResult::Saved:
        savedSuccessfully(path);
        return true;
    case SaveResult::OpenFailed:
        // A target that cannot be created ends the command without a message.
        return false;
    case SaveResult::EncodeFailed:
    case SaveResult::WriteFailed:
        showWarning("Problem saving file");
        return false;
    }
    return false;
}

bool offerToSaveFirst(const std::string& question)
{
    if (DataChanged == 0)
        return true;
    switch (askYesNoCancel(MsgKind::Warning, question)) {
    case Answer::Yes:
        return saveImageAsCommand();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}
