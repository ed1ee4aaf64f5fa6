/*
 * Holds one program-wide hook, empty at first and replaced whole.
 */
#include "shell/passhook.h"

#include <utility>

std::function<void()>& passHook() {
    static std::function<void()> hook;
    return hook;
}

void setPassHook(std::function<void()> hook) { passHook() = std::move(hook); }
