// The notice that stands alone on a terminal below the least size, over everything else.
#pragma once

#include <final/final.h>

class TSizeNotice final : public finalcut::FWindow {
public:
    explicit TSizeNotice(finalcut::FWidget* parent);

    // Covers the whole terminal of columns x rows with the notice.
    void showFor(int columns, int rows);
    void hideNotice();
    bool covers() const { return covering; }

    // While set aside the notice is hidden although the terminal is still too small, so that a
    // question it would cover can be answered.
    void setAside(bool aside);

private:
    void draw() override;

    int columns = 0;
    int rows = 0;
    bool covering = false;
    bool aside = false;
};
