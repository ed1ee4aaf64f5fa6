#include "shell/fileflows.h"

#include <cstdio>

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
    if (DT_ReadFileKeepingModel() == 0) {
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

bool chooseSaveAsPath(std::string& path, const std::string& proposed)
{
    if (!runFileDialog(
            {IMAGE_PATTERN, "Save File As", FileButton::OK, hcSaveAsDialog, FILE_HISTORY, proposed},
            path))
        return false;
    return !fileExists(path) ||
           askYesNoCancel(MsgKind::Warning, "WARNING: Overwrite Existing File ?") == Answer::Yes;
}

bool saveImageAsCommand(const std::string& proposed)
{
    std::string path;
    if (!chooseSaveAsPath(path, proposed))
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
        return saveImageAsCommand(currentFileName);
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}
