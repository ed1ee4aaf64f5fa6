// The views that scan lists A and B share: the list in its window and the entry dialog.
#pragma once

#include <cstdint>
#include <string>

#include "editors/datalist.h"
#include "editors/scanrules.h"

class TInputLine;

// What tells one scan list from the other.
struct ScanListSpec {
    ScanListId id;
    const char* title;
    Bounds window;
    uint8_t* entries;
    char (*rows)[SCAN_ROW_SIZE];
    uint16_t* focus;
    uint8_t* choice;
    int editCommand;
};

// Rebuilds the row texts of the list from its entries.
void setUpScanRows(const ScanListSpec& spec);

// The list's window on the desktop, still without its list.
TDataWindow* newScanWindow(const ScanListSpec& spec);

class TScanList : public TDataList {
public:
    TScanList(TDataWindow* window, const ScanListSpec& spec);

    std::string getText(int item, std::size_t maxChars) const override;
    void receiveCommand(int cmd) override;

protected:
    void openFocused() override;
    bool acceptsInput() const override;

private:
    ScanListRules rules() const;
    void editEntry();
    void stepTo(int entry);

    ScanListSpec spec;
};

class TVScan : public TModalDialog {
public:
    TVScan(const ScanListSpec& spec, const std::string& text);

    std::string text() const;

    // Next and Previous close the dialog as OK does.
    void handleCommand(int cmd) override;

private:
    uint8_t* choice;
    TInputLine* line;
};
