#include "editors/scrollv2.h"

#include "shell/commands.h"

char scanB[kScanSlots][kScanRowSize];
uint16_t focusScanB = 0;
uint8_t ScanBChoice = 0;

void SetUpScanB() { buildScanRows(scanArrayB, scanB); }

namespace {

// Right of scan list A; inert for the RT 85, which has no list B.
const ScanListLayout kScanListB{ScanListId::B, "Scan B",     scanArrayB,  scanB,
                                &focusScanB,   &ScanBChoice, cmEditScanB, SetUpScanB};

}  // namespace

TScanListB::TScanListB(TDataWindow* window) : TScanList(window, kScanListB) {}

TFixedWindow* buildScanWindowB(const Bounds& onDesktop) {
    TDataWindow* window = newScanWindow(kScanListB, onDesktop);
    new TScanListB(window);
    return window;
}
