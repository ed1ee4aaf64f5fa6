// The list of rows inside a data window (channels, scan entries). It lies over the window's
// frame so that the frame carries its scroll bar and the rows fill the window below its header;
// Enter and a double click on the focused row open the row's editor.
#pragma once

#include <string>

#include "shell/cmdtable.h"
#include "shell/dialogs.h"

class TDataWindow;

class TDataList : public TListBox, public CommandReceiver {
public:
    // The list becomes the window's list.
    TDataList(TDataWindow* window, int itemCount);

    // The text of row `item`, cut to maxChars; empty for an item outside the list.
    virtual std::string getText(int item, std::size_t maxChars) const = 0;

    int focusedItem() const;
    // Moves the focus to the item and brings it into view, scrolling as little as needed.
    void focusItem(int item);
    // Takes every row's text anew and redraws.
    void reloadRows();
    // Rows from below the header to above the bottom frame row, the scroll bar in the right
    // frame column: as many rows show as the window has room for.
    void fillWindow(const finalcut::FWidget& window);

    // Posts cmd to this list (run after the current handler and its dialogs have returned).
    void putEvent(int cmd);

    void onKeyPress(finalcut::FKeyEvent* ev) override;
    void onMouseDoubleClick(finalcut::FMouseEvent* ev) override;
    void onWheel(finalcut::FWheelEvent* ev) override;

protected:
    // Enter, or a double click on the focused row.
    virtual void openFocused() = 0;
    // False while the list ignores keys and the mouse (it still refreshes).
    virtual bool acceptsInput() const { return true; }
    bool acceptsMouse() const final { return acceptsInput(); }
    // Call when acceptsInput may have changed: the scroll bar follows it.
    void updateInputState();

private:
    void drawBorder() override {}
    void sendKey(finalcut::FKey key);
    bool onRow(const finalcut::FPoint& pos) const;

    std::size_t textColumns;
    int itemCount;
};

// A permanent data window: a header row above one data list, which gets cmRefreshData.
class TDataWindow : public TFixedWindow {
public:
    TDataWindow(const std::string& title, const Bounds& onDesktop, unsigned helpCtx,
                const std::string& header);

    void refreshData() override;
    void setBounds(const Bounds& onDesktop) override;

private:
    friend class TDataList;
    TDataList* list = nullptr;
};

// An editor dialog with Next and Previous buttons. They close it as OK does, so its input
// goes through the same checks, and the list learns from stepPressed which one it was.
class TStepDialog : public TModalDialog {
public:
    using TModalDialog::TModalDialog;

    void handleCommand(int cmd) final;

protected:
    virtual void stepPressed(int cmd) = 0;
};
