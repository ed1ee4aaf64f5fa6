// Row texts of the data lists, held as fixed arrays of NUL-terminated rows.
#pragma once

#include <cstring>
#include <string>

// At most maxChars characters of row `item` of `count` rows; the empty text for an item
// outside the rows.
template <std::size_t Width>
std::string rowText(const char (*rows)[Width], int count, int item, std::size_t maxChars) {
    if (item < 0 || item >= count) return {};
    const char* row = rows[item];
    const std::size_t limit = maxChars < Width ? maxChars : Width;
    const void* end = std::memchr(row, '\0', limit);
    return std::string(row, end ? static_cast<std::size_t>(static_cast<const char*>(end) - row) : limit);
}
