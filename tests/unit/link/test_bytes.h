// Byte-sequence helpers shared by the link tests.
#pragma once

#include "link/frame.h"

#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes frameOf(const Bytes& payload)
{
    return SE_BuildFrame(payload.data(), static_cast<unsigned>(payload.size()));
}

// The header followed by n counting bytes from first on.
inline Bytes withData(Bytes header, unsigned n, uint8_t first)
{
    for (unsigned i = 0; i < n; ++i)
        header.push_back(static_cast<uint8_t>(first + i));
    return header;
}
