#include "editors/scrollvi.h"

#include "shell/commands.h"

char scanA[SCAN_SLOTS][SCAN_ROW_SIZE];
uint16_t focusScanA = 0;
uint8_t ScanAChoice = 0;

void SetUpScanA() { buildScanRows(scanArrayA, scanA); }

namespace {

const ScanListLayout SCAN_LIST_A{ScanListId::A, "Scan A",     {0, 0, 16, 11}, scanArrayA, scanA,
                               &focusScanA,   &ScanAChoice, cmEditScanA,    SetUpScanA};

}  // namespace

TScanListA::TScanListA(TDataWindow* window) : TScanList(window, SCAN_LIST_A) {}

void buildScanWindowA() { new TScanListA(newScanWindow(SCAN_LIST_A)); }
