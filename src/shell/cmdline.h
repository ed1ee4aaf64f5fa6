// The program's command line: image file names and the accepted options.
#pragma once

#include <string>

struct CommandLine {
    bool valid = true;       // false after an option other than -C1 or -C2 (either case)
    bool fileNamed = false;
    std::string fileName;    // the last file name given
};

// argv[1] .. argv[argc - 1], in order; the first bad option ends the reading.
CommandLine parseCommandLine(int argc, const char* const* argv);
