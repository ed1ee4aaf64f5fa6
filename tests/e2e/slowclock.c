/* Preloaded into the program by a test: every reading of the system clock (the one FINAL CUT
 * times its key timeout with) takes 1.5 ms, as on a badly overloaded machine. Checks that
 * follow each other in one event-loop pass then lie far enough apart in time for the key
 * timeout to run out between them. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <time.h>

typedef int64_t (*clock_now)(void);

/* std::chrono::_V2::system_clock::now() */
int64_t _ZNSt6chrono3_V212system_clock3nowEv(void) {
    static clock_now real;
    if (real == NULL) real = (clock_now)dlsym(RTLD_NEXT, "_ZNSt6chrono3_V212system_clock3nowEv");
    const struct timespec pause = {0, 1500000};
    nanosleep(&pause, NULL);
    return real();
}
