#include "shell/gadgets.h"

#include <vector>

#include "data/data.h"
#include "platform/clock.h"
#include "shell/dialogs.h"
#include "shell/screentext.h"

using finalcut::FPoint;
using finalcut::FSize;

namespace {

constexpr std::size_t kFileViewWidth = 20;
// Five dots and 15 columns fill the 20 of the view.
constexpr std::size_t kShortenedTail = 15;  // after the five dots

std::size_t lastSlash(const std::vector<Glyph>& glyphs) {
    for (std::size_t i = glyphs.size(); i > 0; --i)
        if (glyphs[i - 1].text == "/") return i - 1;
    // Without a slash the whole name counts as the last part.
    return 0;
}

}  // namespace

// Relies on the fixed ctime layout: in "Thu Jan  1 00:00:00 1970" the hour starts at 11 and the
// year at 20.
std::string clockText(std::time_t t) { return ctimeText(t).substr(11, 5); }

std::string dateText(std::time_t t) {
    const std::string text = ctimeText(t);
    return text.substr(0, 10) + " " + text.substr(20, 4);
}

std::string radioTypeText(uint8_t radioType) {
    return radioType == RT85 ? "AWA Mobile-RT85" : "Midland Mobile-Z273";
}

std::string changeMarkerText(uint8_t dataChanged) { return dataChanged != 0 ? "*" : " "; }

std::string fileNameText(const std::string& fileName) {
    const std::vector<Glyph> glyphs = glyphsOf(fileName);
    if (columnsOf(glyphs) < kFileViewWidth) return joined(glyphs);
    std::size_t from = lastSlash(glyphs);
    if (columnsOf(glyphs, from) > kShortenedTail) from = tailFitting(glyphs, kShortenedTail);
    return "....." + joined(glyphs, from);
}

// ---- Views ----

TGadget::TGadget(finalcut::FWidget* parent, const Bounds& onScreen) : FWindow{parent} {
    ignorePadding();
    setBounds(onScreen);
    unsetShadow();
    unsetFocusable();
    setAlwaysOnTop();
}

void TGadget::setBounds(const Bounds& onScreen) { setGeometry(screenRect(onScreen), false); }

void TGadget::update() {
    current = compute();
    // Skipping equal text avoids needless redraws when update runs often.
    if (current == shown) return;
    shown = current;
    redraw();
}

void TGadget::draw() {
    const auto& theme = getColorTheme();
    setColor(theme->menu_active_fg, theme->menu_active_bg);
    clearArea();
    print() << FPoint{1, 1} << screenString(current);
}

TClockView::TClockView(finalcut::FWidget* parent, const Bounds& onScreen) : TGadget{parent, onScreen} {}

std::string TClockView::compute() const { return clockText(clockNow()); }

TDateView::TDateView(finalcut::FWidget* parent, const Bounds& onScreen) : TGadget{parent, onScreen} {}

std::string TDateView::compute() const { return dateText(clockNow()); }

TETypeView::TETypeView(finalcut::FWidget* parent, const Bounds& onScreen) : TGadget{parent, onScreen} {}

std::string TETypeView::compute() const { return radioTypeText(currentEprom); }

TChangeView::TChangeView(finalcut::FWidget* parent, const Bounds& onScreen) : TGadget{parent, onScreen} {}

std::string TChangeView::compute() const { return changeMarkerText(DataChanged); }

TFileView::TFileView(finalcut::FWidget* parent, const Bounds& onScreen) : TGadget{parent, onScreen} {}

std::string TFileView::compute() const { return fileNameText(currentFileName); }
