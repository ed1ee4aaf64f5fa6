// The views that scan lists A and B share: the list in its window and the entry dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editors/datalist.h"
#include "rules/scanrules.h"

class IntInputLine;

// What tells one scan list from the other.
struct ScanListLayout {
    ScanListId id;
    const char* title;
    uint8_t* entries;
    char (*rows)[kScanRowSize];
    uint16_t* focus;
    uint8_t* choice;
    int editCommand;
    void (*setUpRows)();  // rebuilds rows from entries
};

// Builds the list's window with its list on the desktop.
TFixedWindow* buildScanWindow(const ScanListLayout& layout, const Bounds& onDesktop);

class TScanList : public TDataList {
public:
    TScanList(TDataWindow* window, const ScanListLayout& layout);

    std::string getText(int item, std::size_t maxChars) const override;
    void receiveCommand(int cmd) override;

protected:
    void openFocused() override;
    bool acceptsInput() const override;

private:
    ScanListRules rules() const;
    void editEntry();
    std::optional<std::string> runDialog(int entry) const;
    void stepTo(int entry);

    ScanListLayout layout;
};

class TVScan : public TStepDialog {
public:
    TVScan(const ScanListLayout& layout, const std::string& text);

    std::string text() const;

protected:
    void stepPressed(int cmd) override;

private:
    uint8_t* choice;
    IntInputLine* line;
};
