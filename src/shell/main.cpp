#include "platform/stopsignal.h"
#include "shell/stopflow.h"
#include "shell/tarvomain.h"

int main(int argc, char** argv)
{
    {
        TVDemo program{argc, argv};
        if (!program.startedOk())
            return 255;
        // After the terminal was set up, whose own handlers would end the program at once.
        catchStopSignals();
        program.exec();
    }
    return finishStop();
}
