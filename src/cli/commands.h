// The tarvo-cli commands. Each writes its data to standard output and its messages to standard
// error, and returns the exit code.
#pragma once

#include <cstdint>
#include <string>

#include "cli/cliargs.h"

namespace exitcode {
constexpr int kDone = 0;         // done, or the same
constexpr int kDifferent = 1;    // a difference, a failed check
constexpr int kTrouble = 2;      // a usage or file error
constexpr int kLinkFailure = 3;  // no unit, a refused type, an error reply, a lost block, a time-out
constexpr int kNotBlank = 4;     // the blank check found a programmed byte
}  // namespace exitcode

// The type the image from path is read as: --type as given, else the type it fits (note says
// so when that is the RT 85).
uint8_t imageRadioType(const Arguments& args, const std::string& path, const uint8_t* image, std::string& note);

int runInfo(const Arguments& args);
int runReport(const Arguments& args);
int runHexdump(const Arguments& args);
int runCheck(const Arguments& args);
int runDiff(const Arguments& args);
int runExportCsv(const Arguments& args);
int runImportCsv(const Arguments& args);
// A base image of the screen program's defaults on one band row; the heading fields put onto a
// copy of an image.
int runNew(const Arguments& args);
int runSet(const Arguments& args);
// Writes the image of one file in another format: raw, Intel HEX or S-records.
int runConvert(const Arguments& args);

// The programmer operations, run by the screen program's operation flows; --port names the
// unit's port (default: the one tarvo.opt holds).
int runVersion(const Arguments& args);
int runBlank(const Arguments& args);
int runRead(const Arguments& args);
int runProgram(const Arguments& args);
int runVerify(const Arguments& args);
