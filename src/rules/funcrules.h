// The records of the two function-code dialogs: one 16-bit index per radio-button group, in the
// order the groups are inserted.
#pragma once

#include <cstdint>

// Same element order as storeFunc1: the lockout group is inserted last.
struct Func1Indices {
    uint16_t txTimeOut;
    uint16_t intA;
    uint16_t intB;
    uint16_t scanHoldRx;
    uint16_t scanHoldTx;
    uint16_t bclo;
};

struct Func2Indices {
    uint16_t priorityMonitor;
    uint16_t scanMode;
};

Func1Indices func1IndicesOf(const uint8_t (&store)[6]);
Func2Indices func2IndicesOf();

// OK: DataChanged when an index differs from the stored one, everything stored, updated set.
void enterFunc1(const Func1Indices& rec);
void enterFunc2(const Func2Indices& rec);
