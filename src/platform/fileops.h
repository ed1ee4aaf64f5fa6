// Image files and the configuration file, without any user interface.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/imageformat.h"

// COM port of the programmer unit (1 or 2 when valid); 0 until the configuration file was read.
extern uint8_t currentPort;

constexpr const char* kConfigFileName = "tarvo.opt";

// Writes one byte; the outcome is not examined (use ferror on the stream).
void FL_WriteByte(unsigned char value, FILE* file);
// Reads one byte into destination; at end of file or on error destination keeps its value.
void FL_ReadByte(unsigned char* destination, FILE* file);
// Erases FileBuffer to 0xFF, then reads up to 2048 bytes into it, so that bytes past the end
// of the file read as an erased chip. False only when reading failed.
bool FL_LoadFileData(FILE* file);
// Writes the 2048 bytes of FileBuffer and flushes; false when not every byte was accepted.
bool FL_SaveData(FILE* file);
// Encodes the model into FileBuffer and writes it as FL_SaveData does; false, with nothing
// written and FileBuffer unchanged, when there is no band row to encode with.
bool FL_saveFileData(FILE* file);

// The folder part of a path: "." for a plain name, "/" for a name in the root.
std::string FL_FolderOf(const std::string& path);

// What a file was on disk when it was last opened, saved or read: a later difference means
// someone else changed it.
struct FileStamp {
    bool exists = false;
    bool regular = false;  // a plain file, not a FIFO, device, socket or folder
    long long size = 0;
    long long mtimeSeconds = 0;
    long mtimeNanoseconds = 0;
    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The stamp of path as it is now, links followed; never opens the file.
FileStamp FL_StampOf(const std::string& path);

// Opens path non-blocking, so that a FIFO or a device never blocks, and keeps the descriptor
// only when it is a regular file; -1 otherwise, with errno EINVAL for a file that is not regular.
int FL_OpenRegularFile(const std::string& path, int flags, mode_t mode = 0);

enum class ImageSize {
    Any,    // any length loads: missing bytes read as 0xFF, extra ones are ignored
    Exact,  // only a file of exactly one image loads
};

// Loads a regular file into FileBuffer in the format its name gives: a raw image with
// FL_LoadFileData, a HEX or S-record file whole (the size rule is for raw images only); stamp,
// when given, gets the file's size and time. False, with FileBuffer unchanged, when it is not a
// regular file that can be opened, under ImageSize::Exact when a raw file does not hold exactly
// one image, or when a HEX or S-record file is refused: problem, when given, then gets why
// ("PATH:LINE: reason"); it is emptied otherwise.
bool FL_LoadImageFile(const std::string& path, FileStamp* stamp = nullptr, ImageSize rule = ImageSize::Any,
                      std::string* problem = nullptr);

enum class SaveResult {
    Saved,         // every byte reached the disk under the target name
    EncodeFailed,  // the model could not be encoded; nothing was written
    OpenFailed,    // the file could not be created, or the target is not a regular file
    WriteFailed,   // writing, flushing or replacing the target failed
};

// Writes the image to path, in the format its name gives (raw, Intel HEX or S-records) unless
// one is named, through an unnamed file in the same folder that replaces the target only when
// complete: at any failure or kill the target is the old or the new image and no temporary
// file is left. A link is saved through to the file it names. Where the folder may not be
// written but the file may, the file is rewritten in place.
SaveResult FL_SaveImageFile(const std::string& path, const uint8_t* image);
SaveResult FL_SaveImageFile(const std::string& path, const uint8_t* image, ImageFormat format);
// Whether path is a target a save would take: nothing yet, in a folder that takes new files,
// or a regular file that may be written (links followed). Opens nothing, so it can be asked before
// the work whose result is to be saved.
bool FL_MaySaveTo(const std::string& path);
// Writes any bytes (a channel plan) to path as FL_SaveImageFile writes an image.
SaveResult FL_SaveFile(const std::string& path, const void* data, std::size_t size);
// Encodes the model into a buffer of its own and saves it as FL_SaveImageFile does; FileBuffer
// takes the new image only when the save succeeded.
SaveResult FL_SaveModelFile(const std::string& path);

// Removes the spare names (".tarvo-save-PID-N", regular files only) that saves in folder left
// when their process was killed between linking and renaming; those of a living process stay.
// Every save does this in its target's folder.
void FL_RemoveDeadSpares(const std::string& folder);

struct FileRead {
    enum Status {
        Read,        // bytes holds the whole file
        OpenFailed,  // not a regular file that can be opened
        TooLarge,    // longer than allowed; nothing was read
        ReadFailed,
    } status;
    long long size;  // the file's length when it could be opened
};

// Reads a whole regular file of at most maxBytes into bytes, opened as FL_OpenRegularFile
// opens; bytes is left alone unless the status is Read. On OpenFailed and ReadFailed errno tells
// why (a read that ends early sets none).
FileRead FL_ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

// Sets currentPort from the first byte of the configuration file when that byte is 1 or 2;
// anything else (another byte, empty, missing, unreadable, not a regular file) gives 1.
void FL_ReadConfigFile(const char* path = kConfigFileName);
// Replaces the configuration file with currentPort as its one byte, as images are saved;
// false when it was not written.
bool FL_WriteConfigFile(const char* path = kConfigFileName);
