// Image files and the configuration file, without any user interface.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// COM port of the programmer unit (1 or 2 when valid); 0 until the configuration file was read.
extern uint8_t currentPort;

constexpr const char* CONFIG_FILE_NAME = "tarvo.opt";

// Writes one byte; the outcome is not examined (use ferror on the stream).
void FL_WriteByte(unsigned char value, FILE* file);
// Reads one byte into destination; at end of file or on error destination keeps its value.
void FL_ReadByte(unsigned char* destination, FILE* file);
// Reads up to 2048 bytes into FileBuffer; bytes past the end of the file keep their values.
// False only when reading failed (for example the path names a directory).
bool FL_LoadFileData(FILE* file);
// Writes the 2048 bytes of FileBuffer and flushes; false when not every byte was accepted.
bool FL_SaveData(FILE* file);
// Encodes the model into FileBuffer and writes it as FL_SaveData does; false, with nothing
// written and FileBuffer unchanged, when there is no band row to encode with.
bool FL_saveFileData(FILE* file);

// Opens path "rb" and loads it with FL_LoadFileData; false when it cannot be opened or read.
bool FL_LoadImageFile(const std::string& path);

enum class SaveResult {
    Saved,         // every byte reached the disk under the target name
    EncodeFailed,  // the model could not be encoded; nothing was written
    OpenFailed,    // the file could not be created in the target's directory
    WriteFailed,   // writing, flushing or replacing the target failed
};

// Writes 2048 bytes to path through a temporary file in the same directory that replaces the
// target only when complete; on any failure the old file stays whole.
SaveResult FL_SaveImageFile(const std::string& path, const uint8_t* image);
// Encodes the model into a buffer of its own and saves it as FL_SaveImageFile does; FileBuffer
// takes the new image only when the save succeeded.
SaveResult FL_SaveModelFile(const std::string& path);

// Sets currentPort from the first byte of the configuration file, or to 1 when it cannot be
// opened; an empty file leaves currentPort as it was.
void FL_ReadConfigFile(const char* path = CONFIG_FILE_NAME);
// Rewrites the configuration file with currentPort as its one byte; failures are silent.
void FL_WriteConfigFile(const char* path = CONFIG_FILE_NAME);
