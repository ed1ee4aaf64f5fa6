// The program's command line: image file names and the accepted options.
#pragma once

#include <string>

// What the command line asks for besides the screen program.
enum class LineRequest { Run, Help, Version };

struct CommandLine {
    bool valid = true;  // false after an option other than -C1 or -C2 (either case)
    bool fileNamed = false;
    std::string fileName;                    // the last file name given
    LineRequest request = LineRequest::Run;  // --help or --version: print and end
};

// argv[1] .. argv[argc - 1], in order; the first bad option ends the reading, as does
// --help or --version.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The text --help or --version prints, ending in a newline.
std::string requestText(LineRequest request);
