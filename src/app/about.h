// The About box.
#pragma once

#include <string>
#include <vector>

// Text broken into lines of at most width characters at spaces (a longer word is cut), each
// line padded on both sides so that it stands centred; '\n' ends a line, so "\n\n" leaves an
// empty one.
std::vector<std::string> centredLines(const std::string& text, std::size_t width);
