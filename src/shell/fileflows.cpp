#include "shell/fileflows.h"

#include <cstring>
#include <map>

#include "data/data.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "shell/filedlg.h"
#include "shell/helpctxs.h"
#include "shell/msgbox.h"
#include "shell/radiofit.h"
#include "shell/undo.h"

namespace {

// What each file was on disk when the program last loaded, read or saved it. The stamp goes
// with the name, so a name that Undo or Redo puts back finds its own.
std::map<std::string, FileStamp>& knownStamps() {
    static std::map<std::string, FileStamp> stamps;
    return stamps;
}

// A file the program never took is compared with one that is not there.
FileStamp knownStampOf(const std::string& path) {
    const auto known = knownStamps().find(path);
    return known != knownStamps().end() ? known->second : FileStamp{};
}

bool fileExists(const std::string& path) { return FL_StampOf(path).exists; }

void adoptStampedFile(const std::string& path, const FileStamp& stamp) {
    currentFileName = path;
    knownStamps()[path] = stamp;
}

// The saved state is recorded before the box tells of it, so that the changed marker and the
// file name already show it while the box is up, and no screen after the box shows it stale.
void savedSuccessfully(const std::string& path) {
    adoptCurrentFile(path);
    DataChanged = 0;
    showInformation("  Saved!");
}

// The data on screen saved: the steps of the commands running go on from the saved file. The hex
// editor's saves write its own bytes, which the data on screen does not hold yet.
bool saveModelAs(const std::string& path) {
    if (!reportSave(FL_SaveModelFile(path), path)) return false;
    currentFileSaved();
    return true;
}

bool loadImage(const std::string& path, ImageSize rule) {
    FileStamp stamp;
    std::string problem;
    if (!FL_LoadImageFile(path, &stamp, rule, &problem)) {
        showWarning(problem.empty() ? "Problem opening file" : problem);
        return false;
    }
    if (DT_ImageFormatOfName(path) == ImageFormat::Raw && stamp.size != kImageSize)
        showWarning(imageSizeWarning(stamp.size));
    takeImageAsItsRadio(FileBuffer);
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

void newImageCommand() {
    if (DataChanged != 0 &&
        askYesNo(MsgKind::Warning, "You Will Lose Current Data. Continue?") != Answer::Yes)
        return;
    DT_InitAllData();
    broadcastRefresh();
    // The old stamp may stay: with no name, Save turns to Save As before any stamp is compared.
    currentFileName.clear();
    DataChanged = 0;
}

void openImageCommand() {
    if (!offerToSaveFirst("WARNING: Data Has Changed. Save First?")) return;
    std::string path;
    if (!runFileDialog({kImagePattern, "Open a File", FileButton::Open, hcOpenDialog, kImageFileHistory},
                       path))
        return;
    loadImageFile(path);
}

bool loadImageFile(const std::string& path) { return loadImage(path, ImageSize::Any); }

bool loadWholeImageFile(const std::string& path) { return loadImage(path, ImageSize::Exact); }

void takeChipImage(const std::string& path, const uint8_t* image) {
    std::memcpy(FileBuffer, image, sizeof FileBuffer);
    DT_ReadFile();
    // Decoding may have settled on the RT 85.
    applyRadioTypeRule(currentEprom);
    adoptCurrentFile(path);
    broadcastRefresh();
    DataChanged = 0;
}

void adoptCurrentFile(const std::string& path) { adoptStampedFile(path, FL_StampOf(path)); }

bool currentFileChangedOnDisk() { return FL_StampOf(currentFileName) != knownStampOf(currentFileName); }

bool mayOverwriteCurrentFile() {
    return !currentFileChangedOnDisk() ||
           askYesNo(MsgKind::Warning, "File Changed On Disk. Overwrite?") == Answer::Yes;
}

std::string imageSizeWarning(long long size) {
    return "File is " + std::to_string(size) + " bytes, an image is " + std::to_string(kImageSize);
}

void showSaveFailure(SaveResult result) {
    // EncodeFailed shares the second message with WriteFailed.
    showWarning(result == SaveResult::OpenFailed ? "Problem Opening File" : "Problem saving file");
}

bool reportSave(SaveResult result, const std::string& path) {
    if (result != SaveResult::Saved) {
        showSaveFailure(result);
        return false;
    }
    savedSuccessfully(path);
    return true;
}

void saveImageCommand() {
    if (currentFileName.empty()) {
        postCommand(cmSaveImageAs);
        return;
    }
    if (mayOverwriteCurrentFile()) saveModelAs(currentFileName);
}

bool chooseFileToWrite(const FileDialogSpec& request, std::string& path) {
    if (!runFileDialog(request, path)) return false;
    return !fileExists(path) ||
           askYesNoCancel(MsgKind::Warning, "WARNING: Overwrite Existing File ?") == Answer::Yes;
}

bool chooseSaveAsPath(std::string& path, const std::string& proposed) {
    return chooseFileToWrite(
        {kImagePattern, "Save File As", FileButton::OK, hcSaveAsDialog, kImageFileHistory, proposed}, path);
}

bool saveImageAsCommand(const std::string& proposed) {
    std::string path;
    return chooseSaveAsPath(path, proposed) && saveModelAs(path);
}

bool offerToSaveFirst(const std::string& question) {
    if (DataChanged == 0) return true;
    switch (askYesNoCancel(MsgKind::Warning, question)) {
    // With no current file the name is empty, which proposes nothing.
    case Answer::Yes: return saveImageAsCommand(currentFileName);
    case Answer::No: return true;
    case Answer::Cancel: break;
    }
    return false;
}
