#include "editors/scrollv2.h"

#include "shell/commands.h"

char scanB[SCAN_SLOTS][SCAN_ROW_SIZE];
uint16_t focusScanB = 0;
uint8_t ScanBChoice = 0;

void SetUpScanB() { buildScanRows(scanArrayB, scanB); }

namespace {

// Right of scan list A; inert for the RT 85, which has no list B.
const ScanListLayout SCAN_LIST_B{ScanListId::B, "Scan B",     {16, 0, 32, 11}, scanArrayB, scanB,
                               &focusScanB,   &ScanBChoice, cmEditScanB,     SetUpScanB};

}  // namespace

TScanListB::TScanListB(TDataWindow* window) : TScanList(window, SCAN_LIST_B) {}

void buildScanWindowB() { new TScanListB(newScanWindow(SCAN_LIST_B)); }
