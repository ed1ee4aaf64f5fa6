#include "shell/fileflows.h"

#include "data/data.h"
#include "link/helpctxs.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "shell/filedlg.h"
#include "shell/msgbox.h"

namespace {

constexpr const char* IMAGE_PATTERN = "*.dat";
constexpr int FILE_HISTORY = 100;

// What the current file was on disk when it became current.
FileStamp currentFileStamp;

bool fileExists(const std::string& path)
{
    return FL_StampOf(path).exists;
}

void adoptStampedFile(const std::string& path, const FileStamp& stamp)
{
    currentFileName = path;
    currentFileStamp = stamp;
}

// The saved state is recorded before the box tells of it, so that the changed marker and the
// file name already show it while the box is up, and no screen after the box shows it stale.
void savedSuccessfully(const std::string& path)
{
    adoptCurrentFile(path);
    DataChanged = 0;
    showInformation("  Saved!");
}

std::string sizeWarning(long long size)
{
    return "File is " + std::to_string(size) + " bytes, an image is " + std::to_string(IMAGE_SIZE);
}

bool loadImage(const std::string& path, ImageSize rule)
{
    FileStamp stamp;
    if (!FL_LoadImageFile(path, &stamp, rule)) {
        showWarning("Problem opening file");
        return false;
    }
    if (stamp.size != IMAGE_SIZE)
        showWarning(sizeWarning(stamp.size));
    if (DT_ReadFileKeepingModel() == 0) {
        showWarning("Problem reading file");
        return false;
    }
    adoptStampedFile(path, stamp);
    applyRadioTypeRule(currentEprom);
    broadcastRefresh();
    DataChanged = 0;
    return true;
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
    return loadImage(path, ImageSize::Any);
}

bool loadWholeImageFile(const std::string& path)
{
    return loadImage(path, ImageSize::Exact);
}

void adoptCurrentFile(const std::string& path)
{
    adoptStampedFile(path, FL_StampOf(path));
}

bool mayOverwriteCurrentFile()
{
    return FL_StampOf(currentFileName) == currentFileStamp ||
           askYesNo(MsgKind::Warning, "File Changed On Disk. Overwrite?") == Answer::Yes;
}

bool reportSave(SaveResult result, const std::string& path)
{
    switch (result) {
    case SaveResult::Saved:
        savedSuccessfully(path);
        return true;
    case SaveResult::OpenFailed:
        showWarning("Problem Opening File");
        return false;
    case SaveResult::EncodeFailed:
    case SaveResult::WriteFailed:
        break;
    }
    showWarning("Problem saving file");
    return false;
}

void saveImageCommand()
{
    if (currentFileName.empty()) {
        postCommand(cmSaveImageAs);
        return;
    }
    if (mayOverwriteCurrentFile())
        reportSave(FL_SaveModelFile(currentFileName), currentFileName);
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
    return chooseSaveAsPath(path, proposed) && reportSave(FL_SaveModelFile(path), path);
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
