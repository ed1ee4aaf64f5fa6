// Radio-button and check-box groups that behave as one control: one Tab stop, the arrow keys
// move within the group, Space or an item's hot letter presses an item, and Enter is left to
// the dialog so that it presses the default button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <final/final.h>

#include "shell/dialogs.h"

class TClusterItem;

class TCluster : public finalcut::FWidget {
public:
    // One item per row of the bounds, texts with their hot letters between tildes.
    TCluster(finalcut::FWidget* parent, const std::vector<std::string>& tildeTexts, const Bounds& bounds);

    uint16_t value() const { return state; }
    void setValue(uint16_t v);

    std::size_t itemCount() const { return items.size(); }
    bool isMarked(std::size_t item) const { return marked(item); }
    // Makes the item the current one and presses it (a click or its hot letter).
    void pressItem(std::size_t item);

    void onKeyPress(finalcut::FKeyEvent* ev) override;
    void onFocusIn(finalcut::FFocusEvent* ev) override;
    void onFocusOut(finalcut::FFocusEvent* ev) override;
    void onAccel(finalcut::FAccelEvent* ev) override;

protected:
    virtual bool marked(std::size_t item) const = 0;
    virtual void press(std::size_t item) = 0;
    // Called when the arrow keys make an item the current one.
    virtual void movedTo(std::size_t item) = 0;
    // The three-character box left of a text ("( )", "[X]", ...).
    virtual std::wstring box(bool isMarked) const = 0;
    // The item that is current when a value is loaded.
    virtual std::size_t initialItem() const { return 0; }

    uint16_t state = 0;

private:
    friend class TClusterItem;

    void draw() override;
    void moveBy(int step);
    void redrawItems();
    bool pressByHotLetter(wchar_t c);

    std::vector<TClusterItem*> items;
    std::size_t current = 0;
};

// The value is the index of the marked item; a value outside the items marks none.
class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;

protected:
    bool marked(std::size_t item) const override;
    void press(std::size_t item) override;
    void movedTo(std::size_t item) override;
    std::wstring box(bool isMarked) const override;
    std::size_t initialItem() const override;
};

// The value has one bit per item, item 0 in bit 0; bits without an item are kept.
class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;

protected:
    bool marked(std::size_t item) const override;
    void press(std::size_t item) override;
    void movedTo(std::size_t item) override;
    std::wstring box(bool isMarked) const override;
};
