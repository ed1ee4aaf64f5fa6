#include <cstdio>

#include "app/tarvomain.h"
#include "platform/stopsignal.h"
#include "shell/cmdline.h"
#include "shell/stopflow.h"

int main(int argc, char** argv) {
    // --help and --version answer on standard output, before the screen is taken over.
    const LineRequest request = parseCommandLine(argc, argv).request;
    if (request != LineRequest::Run) {
        std::fputs(requestText(request).c_str(), stdout);
        return 0;
    }
    {
        TVDemo program{argc, argv};
        if (!program.startedOk()) return 255;
        // After the terminal was set up, whose own handlers would end the program at once.
        catchStopSignals();
        program.exec();
    }
    return finishStop();
}
