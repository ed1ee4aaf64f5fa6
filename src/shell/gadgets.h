// The five one-line views on the menu-bar and status-line rows: clock, date, radio type,
// changed marker and file name. Each redraws only when its text changed.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include <final/final.h>

#include "shell/bounds.h"

// ---- Their texts ----
std::string clockText(std::time_t t);  // "hh:mm", 24-hour
std::string dateText(std::time_t t);   // "Www Mmm dd yyyy"
std::string radioTypeText(uint8_t radioType);
std::string changeMarkerText(uint8_t dataChanged);  // "*" or " "
// Whole below 20 columns; else "....." and the end of the name: from the last '/' when that
// part takes at most 15 columns, otherwise its last characters that fit in 15. Widths are the
// screen's and UTF-8 is cut only between characters.
std::string fileNameText(const std::string& fileName);

// ---- The views ----
class TGadget : public finalcut::FWindow {
public:
    // onScreen: columns and rows 0-based on the screen.
    TGadget(finalcut::FWidget* parent, const Bounds& onScreen);
    // Recomputes the text and redraws when it changed.
    void update();
    // Moves to its place in the layout for the terminal.
    void setBounds(const Bounds& onScreen);

protected:
    virtual std::string compute() const = 0;

private:
    void draw() override;

    std::string shown;
    std::string current;
};

class TClockView final : public TGadget {
public:
    TClockView(finalcut::FWidget* parent, const Bounds& onScreen);

protected:
    std::string compute() const override;
};

class TDateView final : public TGadget {
public:
    TDateView(finalcut::FWidget* parent, const Bounds& onScreen);

protected:
    std::string compute() const override;
};

class TETypeView final : public TGadget {
public:
    TETypeView(finalcut::FWidget* parent, const Bounds& onScreen);

protected:
    std::string compute() const override;
};

class TChangeView final : public TGadget {
public:
    TChangeView(finalcut::FWidget* parent, const Bounds& onScreen);

protected:
    std::string compute() const override;
};

class TFileView final : public TGadget {
public:
    TFileView(finalcut::FWidget* parent, const Bounds& onScreen);

protected:
    std::string compute() const override;
};
