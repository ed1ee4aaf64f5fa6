// The tarvo-cli commands. Each writes its data to standard output and its messages to standard
// error, and returns the exit code.
#pragma once

#include "cli/cliargs.h"

namespace exitcode {
constexpr int kDone = 0;        // done, or the same
constexpr int kDifferent = 1;   // a difference, a failed check
constexpr int kTrouble = 2;     // a usage or file error
}  // namespace exitcode

int runInfo(const Arguments& args);
int runReport(const Arguments& args);
int runHexdump(const Arguments& args);
int runCheck(const Arguments& args);
int runDiff(const Arguments& args);
int runExportCsv(const Arguments& args);
int runImportCsv(const Arguments& args);
