// The hook that runs on every pass of every event loop, modal loops included (the link uses it
// for its fast passes while an exchange runs).
// One of the event loop's guards; their order and why each is there: src/app/tarvomain.cpp.
#pragma once

#include <functional>

// The hook now; empty when none is set.
std::function<void()>& passHook();

// An empty function removes the hook.
void setPassHook(std::function<void()> hook);
