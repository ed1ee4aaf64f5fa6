/*
 * Reads the wall clock and the steady clock and formats local times. Time-outs use steadySeconds,
 * whose second can be shortened by the environment; steadyMilliseconds and sleepMilliseconds stay
 * in real time.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

long long timeoutSecondMs(const char* setting) {
    constexpr long long realSecond = 1000;
    if (setting == nullptr) return realSecond;
    char* end = nullptr;
    const long long value = std::strtoll(setting, &end, 10);
    // The whole text must be a number: "250" gives 250, while "250ms", "0" and "-5" give 1000. The
    // result is a divisor in steadySeconds, so it must never be 0.
    return end != setting && *end == '\0' && value > 0 ? value : realSecond;
}

std::time_t clockNow() { return std::time(nullptr); }

std::string ctimeText(std::time_t t) {
    // ctime's names are English in every locale; strftime's would follow the environment's.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, "%s %s %2d %02d:%02d:%02d %d", days[local.tm_wday],
                  months[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900);
    return buffer;
}

std::string dateTimeText(std::time_t t) {
    char buffer[32] = {};
    std::tm local{};
    localtime_r(&t, &local);
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

CalendarDate localDate(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts months from 0 and years from 1900: 4 and 124 become 5 and 2024.
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

long long steadySeconds() {
    // Read once, at the first call; later changes of the environment have no effect. With 250, a
    // time-out of 5 seconds passes in about 1250 ms.
    static const long long secondMs = timeoutSecondMs(std::getenv("TARVO_TEST_SECOND_MS"));
    return steadyMilliseconds() / secondMs;
}

long long steadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void sleepMilliseconds(long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
