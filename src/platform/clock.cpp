#include "platform/clock.h"

#include <chrono>
#include <thread>

std::time_t clockNow()
{
    return std::time(nullptr);
}

std::string ctimeText(std::time_t t)
{
    char buffer[32] = {};
    std::tm local{};
    localtime_r(&t, &local);
    // ctime's own layout, without its line end; strftime keeps it within the buffer.
    std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &local);
    return buffer;
}

CalendarDate localDate(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

long long steadySeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

long long steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void sleepMilliseconds(long ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
