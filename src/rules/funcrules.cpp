#include "rules/funcrules.h"

#include <cstring>

#include "data/data.h"

namespace {

static_assert(sizeof(Func1Indices) == 12, "one 16-bit index per group");
static_assert(sizeof(Func2Indices) == 4, "one 16-bit index per group");

uint8_t lowByte(uint16_t index) { return static_cast<uint8_t>(index & 0xFF); }

template <typename Indices>
bool sameIndices(const Indices& a, const Indices& b) {
    return std::memcmp(&a, &b, sizeof(Indices)) == 0;
}

}  // namespace

Func1Indices func1IndicesOf(const uint8_t (&store)[6]) {
    return {store[txTimeOut], store[intA], store[intB], store[scanHoldRx], store[scanHoldTx], store[bclo]};
}

Func2Indices func2IndicesOf() { return {storeFunc2.priorityMonitor, storeFunc2.scanMode}; }

void enterFunc1(const Func1Indices& rec) {
    if (!sameIndices(rec, func1IndicesOf(storeFunc1))) DataChanged = 1;
    storeFunc1[txTimeOut] = lowByte(rec.txTimeOut);
    storeFunc1[intA] = lowByte(rec.intA);
    storeFunc1[intB] = lowByte(rec.intB);
    storeFunc1[scanHoldRx] = lowByte(rec.scanHoldRx);
    storeFunc1[scanHoldTx] = lowByte(rec.scanHoldTx);
    storeFunc1[bclo] = lowByte(rec.bclo);
    updated = 1;
}

void enterFunc2(const Func2Indices& rec) {
    if (!sameIndices(rec, func2IndicesOf())) DataChanged = 1;
    storeFunc2.priorityMonitor = lowByte(rec.priorityMonitor);
    storeFunc2.scanMode = rec.scanMode;
    updated = 1;
}
