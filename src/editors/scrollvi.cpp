#include "editors/scrollvi.h"

#include "shell/commands.h"

char scanA[kScanSlots][kScanRowSize];
uint16_t focusScanA = 0;
uint8_t ScanAChoice = 0;

void SetUpScanA() { buildScanRows(scanArrayA, scanA); }

namespace {

const ScanListLayout kScanListA{ScanListId::A, "Scan A",     scanArrayA,  scanA,
                                &focusScanA,   &ScanAChoice, cmEditScanA, SetUpScanA};

}  // namespace

TScanListA::TScanListA(TDataWindow* window) : TScanList(window, kScanListA) {}

TFixedWindow* buildScanWindowA(const Bounds& onDesktop) {
    TDataWindow* window = newScanWindow(kScanListA, onDesktop);
    new TScanListA(window);
    return window;
}
