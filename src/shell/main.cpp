#include "shell/tarvomain.h"

int main(int argc, char** argv)
{
    TVDemo program{argc, argv};
    if (!program.startedOk())
        return 255;
    program.exec();
    return 0;
}
