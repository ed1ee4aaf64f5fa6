/*
 * Draws a notice over the whole terminal and tracks two independent states: covering, set by
 * showFor and cleared by hideNotice, and aside, set by setAside. The window is visible only while
 * covering holds and aside does not.
 */
#include "shell/sizenotice.h"

#include "shell/desklayout.h"
#include "shell/dialogs.h"

using finalcut::FPoint;

TSizeNotice::TSizeNotice(finalcut::FWidget* parent) : FWindow{parent} {
    ignorePadding();
    unsetShadow();
    unsetFocusable();
    setAlwaysOnTop();
    // Raised over a running dialog too, as only menu windows may be.
    setFlags().menu_widget = true;
    hide();
}

void TSizeNotice::showFor(int width, int height) {
    columns = width;
    rows = height;
    covering = true;
    setGeometry(screenRect({0, 0, columns, rows}), false);
    // Size and covering are already stored here, so setAside(false) can later show the notice at
    // the latest size.
    if (aside) return;
    show();
    raiseWindow(this);
    redraw();
}

void TSizeNotice::hideNotice() {
    covering = false;
    hide();
}

void TSizeNotice::setAside(bool setAside) {
    aside = setAside;
    if (!covering) return;
    if (aside)
        hide();
    else
        showFor(columns, rows);
}

void TSizeNotice::draw() {
    const auto& theme = getColorTheme();
    setColor(theme->term_fg, theme->term_bg);
    clearArea();
    for (const NoticeRow& row : sizeNotice(columns, rows))
        print() << FPoint{row.column + 1, row.row + 1} << screenString(row.text);
}
