// The system clock as the program uses it.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// Seconds since the epoch (the wall clock).
std::time_t clockNow();
// The C library's ctime text of t in local time, without the line end (24 characters:
// "Www Mmm dd hh:mm:ss yyyy").
std::string ctimeText(std::time_t t);
// "yyyy-mm-dd hh:mm:ss" of t in local time, as the log and the trace stamp their lines.
std::string dateTimeText(std::time_t t);
// Local calendar date of t.
struct CalendarDate {
    int day;    // 1..31
    int month;  // 1..12
    int year;   // e.g. 2024
};
CalendarDate localDate(std::time_t t);
// Whole seconds of a steady clock, for time-outs, and its milliseconds, for delays.
long long steadySeconds();
long long steadyMilliseconds();
// Test aid: the environment's TARVO_TEST_SECOND_MS (setting, null when unset) makes a second of
// steadySeconds that many milliseconds long, so that tests need not wait out whole time-outs.
// Unset or not a positive number: 1000.
long long timeoutSecondMs(const char* setting);
// Waits (blocking) for ms milliseconds.
void sleepMilliseconds(long ms);
