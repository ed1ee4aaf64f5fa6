// The file commands New, Open, Save and Save As, and the offer to save first that every
// command which replaces the data makes.
#pragma once

#include <cstdint>
#include <string>

#include "link/hostui.h"
#include "platform/fileops.h"
#include "shell/filedlg.h"

// The name history that every file dialog for images shares, and the names it lists.
constexpr int kImageFileHistory = 100;
constexpr const char* kImagePattern = "*.dat";

// New: asks before dropping unsaved data, resets the model, no current file.
void newImageCommand();
// Open: offers to save, asks for a file, loads and decodes it.
void openImageCommand();
// Save: writes the current file, or posts Save As when there is none.
void saveImageCommand();
// Save As: asks for a name (and before overwriting); true only when the file was written.
// A proposed path stands in the dialog's name line.
bool saveImageAsCommand(const std::string& proposed = {});

// The Save As dialog and, when the chosen file exists, the overwrite question. True with the
// path when the caller may write it.
bool chooseSaveAsPath(std::string& path, const std::string& proposed = {});

// A file dialog for a file to write and, when the chosen file exists, the overwrite question.
// True with the path when the caller may write it.
bool chooseFileToWrite(const FileDialogSpec& request, std::string& path);

// "Problem Opening File" or "Problem saving file", as the failed save gives it.
void showSaveFailure(SaveResult result);
// "File is 100 bytes, an image is 2048".
std::string imageSizeWarning(long long size);

// When the data has changed, asks question (Yes, No, Cancel). Yes runs Save As, on the current
// file's name when there is one. True when the
// caller may go on: no changes, No, or Yes with the file written. Cancel, or a Save As that
// wrote nothing, gives false: the caller stops and the data, name and marker stay.
bool offerToSaveFirst(const std::string& question);

// Loads path into the image buffer and decodes it as Open does (messages included); on success
// it becomes the current file, the radio-type rule is applied, the windows are refreshed and
// the changed flag cleared. A raw file that is not exactly one image loads with a warning; a
// refused HEX or S-record file shows its problem.
bool loadImageFile(const std::string& path);
// As loadImageFile, but a raw file that is not exactly one image is refused unread: a chip is
// never programmed from a partial image.
bool loadWholeImageFile(const std::string& path);

// A chip image just saved to path becomes the data on screen and path the current file, saved.
void takeChipImage(const std::string& path, const uint8_t* image);

// path becomes the current file, with what it is on disk now, so that a later Save can tell
// whether someone else changed it.
void adoptCurrentFile(const std::string& path);
// Whether the current file is not what it was when the program last loaded, read or saved it.
bool currentFileChangedOnDisk();
// Before Save replaces the current file: when it changed on disk since it was opened, saved or
// read, asks whether to overwrite it. True when the save may go on.
bool mayOverwriteCurrentFile();
// The message of a save's outcome; a saved file becomes the current one, its data unchanged.
bool reportSave(SaveResult result, const std::string& path);
