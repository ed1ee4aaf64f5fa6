// The file commands New, Open, Save and Save As, and the offer to save first that every
// command which replaces the data makes.
#pragma once

#include <string>

// New: asks before dropping unsaved data, resets the model, no current file.
void newImageCommand();
// Open: offers to save, asks for a file, loads and decodes it.
void openImageCommand(const std::string& pattern);
// Save: writes the current file, or posts Save As when there is none.
void saveImageCommand();
// Save As: asks for a name (and before overwriting); true only when the file was written.
// A proposed path stands in the dialog's name line.
bool saveImageAsCommand(const std::string& proposed = {});

// The Save As dialog and, when the chosen file exists, the overwrite question. True with the
// path when the caller may write it.
bool chooseSaveAsPath(std::string& path, const std::string& proposed = {});

// When the data has changed, asks question (Yes, No, Cancel). Yes runs Save As, on the current
// file's name when there is one. True when the
// caller may go on: no changes, No, or Yes with the file written. Cancel, or a Save As that
// wrote nothing, gives false: the caller stops and the data, name and marker stay.
bool offerToSaveFirst(const std::string& question);

// Loads path into the image buffer and decodes it as Open does (messages included); on success
// it becomes the current file, the radio-type rule is applied, the windows are refreshed and
// the changed flag cleared.
bool loadImageFile(const std::string& path);
