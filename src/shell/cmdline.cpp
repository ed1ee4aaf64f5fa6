/*
 * Turns the program's arguments into a CommandLine and supplies the text for requests that only
 * print. Arguments are read from left to right, and the first one that settles the outcome ends
 * the reading.
 */
#include "shell/cmdline.h"

#include <cstring>

#include "data/version.h"

namespace {

// -C1 or -c2 and the like; what follows the third character does not count.
bool isPortOption(const char* arg) {
    // The caller has checked the leading '-'. For a lone "-", arg[1] is the terminator and the
    // test stops before arg[2]. "-C1x" passes, "-C3" does not.
    return (arg[1] == 'C' || arg[1] == 'c') && (arg[2] == '1' || arg[2] == '2');
}

constexpr const char* kUsage =
    "Usage: tarvo [-C1 | -C2] [FILE]\n"
    "Prepares and programs the EPROMs of Midland Z-273 and AWA RT 85 radios.\n"
    "\n"
    "  FILE         image file (2048 bytes) to start with\n"
    "  -C1, -C2     accepted for compatibility; the port is chosen in the program\n"
    "  --help       show this text and end\n"
    "  --version    show the version and end\n"
    "\n"
    "Environment:\n"
    "  TARVO_COM1   device of COM1 (default /dev/ttyS0)\n"
    "  TARVO_COM2   device of COM2 (default /dev/ttyS1)\n"
    "  TARVO_PRN    printer: |command (default |lp) or a file to append to\n"
    "  TARVO_TRACE  file the link's frames are appended to (unset: no trace)\n"
    "  TARVO_LOG    operations log (default tarvo.log; set and empty: no log)\n";

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const char* arg = argv[i];
        // An empty argument also lands here and counts as a file name. A later name replaces an
        // earlier one.
        if (arg[0] != '-') {
            line.fileName = arg;
            line.fileNamed = true;
        } else if (std::strcmp(arg, "--help") == 0) {
            line.request = LineRequest::Help;
            return line;
        } else if (std::strcmp(arg, "--version") == 0) {
            line.request = LineRequest::Version;
            return line;
        } else if (!isPortOption(arg)) {
            // In "-x --help" the bad option wins: valid is false and request stays Run.
            line.valid = false;
            return line;
        }
    }
    return line;
}

std::string requestText(LineRequest request) {
    switch (request) {
    case LineRequest::Help: return kUsage;
    case LineRequest::Version: return std::string{"tarvo "} + kTarvoVersion + "\n";
    case LineRequest::Run: break;
    }
    return {};
}
