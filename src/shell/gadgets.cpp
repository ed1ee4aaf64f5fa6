#include "shell/gadgets.h"

#include "data/data.h"
#include "platform/clock.h"

using finalcut::FPoint;
using finalcut::FSize;

namespace {

constexpr std::size_t FILE_VIEW_WIDTH = 20;
constexpr std::size_t SHORTENED_TAIL = 15;  // after the five dots

}  // namespace

std::string clockText(std::time_t t)
{
    return ctimeText(t).substr(11, 5);
}

std::string dateText(std::time_t t)
{
    const std::string text = ctimeText(t);
    return text.substr(0, 10) + " " + text.substr(20, 4);
}

std::string radioTypeText(uint8_t radioType)
{
    return radioType == RT85 ? "AWA Mobile-RT85" : "Midland Mobile-Z273";
}

std::string changeMarkerText(uint8_t dataChanged)
{
    return dataChanged != 0 ? "*" : " ";
}

std::string fileNameText(const std::string& fileName)
{
    if (fileName.size() < FILE_VIEW_WIDTH)
        return fileName;
    const auto slash = fileName.rfind('/');
    std::string tail = slash == std::string::npos ? fileName : fileName.substr(slash);
    if (tail.size() > SHORTENED_TAIL)
        tail = fileName.substr(fileName.size() - SHORTENED_TAIL);
    return "....." + tail;
}

// ---- Views ----

TGadget::TGadget(finalcut::FWidget* parent, int column, int row, int width) : FWindow{parent}
{
    ignorePadding();
    setGeometry(FPoint{column + 1, row + 1}, FSize{static_cast<std::size_t>(width), 1}, false);
    unsetShadow();
    unsetFocusable();
    setAlwaysOnTop();
}

void TGadget::update()
{
    current = compute();
    if (current == shown)
        return;
    shown = current;
    redraw();
}

void TGadget::draw()
{
    const auto& theme = getColorTheme();
    setColor(theme->menu_active_fg, theme->menu_active_bg);
    clearArea();
    print() << FPoint{1, 1} << finalcut::FString{current};
}

TClockView::TClockView(finalcut::FWidget* parent, int screenWidth)
    : TGadget{parent, screenWidth - 5, 0, 5}
{
}

std::string TClockView::compute() const
{
    return clockText(clockNow());
}

TDateView::TDateView(finalcut::FWidget* parent, int screenWidth)
    : TGadget{parent, screenWidth - 21, 0, 16}
{
}

std::string TDateView::compute() const
{
    return dateText(clockNow());
}

TETypeView::TETypeView(finalcut::FWidget* parent, int screenWidth)
    : TGadget{parent, screenWidth - 44, 0, 22}
{
}

std::string TETypeView::compute() const
{
    return radioTypeText(currentEprom);
}

TChangeView::TChangeView(finalcut::FWidget* parent, int screenWidth, int screenHeight)
    : TGadget{parent, screenWidth - 22, screenHeight - 1, 1}
{
}

std::string TChangeView::compute() const
{
    return changeMarkerText(DataChanged);
}

TFileView::TFileView(finalcut::FWidget* parent, int screenWidth, int screenHeight)
    : TGadget{parent, screenWidth - 20, screenHeight - 1, 20}
{
}

std::string TFileView::compute() const
{
    return fileNameText(currentFileName);
}
