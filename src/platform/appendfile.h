// Files that output is appended to (printer paths, the link trace, the operations log).
// Opening never waits: a FIFO nobody reads or an absent device fails at once.
#pragma once

#include <cstdio>
#include <string>

// A descriptor opened for appending (created when missing), or -1 with errno set.
int openAppendDescriptor(const std::string& path);
// The same as a stream whose writes wait as usual; null when it cannot be opened.
std::FILE* openForAppending(const std::string& path);
