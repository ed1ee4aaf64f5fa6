#include "shell/cmdline.h"

namespace {

// -C1 or -c2 and the like; what follows the third character does not count.
bool isPortOption(const char* arg)
{
    return (arg[1] == 'C' || arg[1] == 'c') && (arg[2] == '1' || arg[2] == '2');
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-') {
            line.fileName = arg;
            line.fileNamed = true;
        } else if (!isPortOption(arg)) {
            line.valid = false;
            return line;
        }
    }
    return line;
}
