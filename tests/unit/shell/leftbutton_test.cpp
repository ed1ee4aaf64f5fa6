/*
 * Sends mouse events through LeftButtonOnly and records what comes out at the widget underneath.
 * Recorder plays that widget, Switchable adds the filter and a switch for accepting the mouse, and
 * sendAll drives the four handlers in a fixed order. The outcome also depends on the global
 * mouseButtonsReversed, which the fixture resets after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/leftbutton.h"
#include "shell/mouseopt.h"

using finalcut::Event;
using finalcut::FMouseEvent;
using finalcut::FPoint;
using finalcut::MouseButton;

namespace {

// Stands in for a FINAL CUT widget: records what reaches each of its handlers.
class Recorder {
public:
    // The handlers below are virtual so that the filter can override them and pass on to these.
    virtual ~Recorder() = default;
    virtual void onMouseDown(FMouseEvent* ev) { record(ev); }
    virtual void onMouseUp(FMouseEvent* ev) { record(ev); }
    virtual void onMouseMove(FMouseEvent* ev) { record(ev); }
    virtual void onMouseDoubleClick(FMouseEvent* ev) { record(ev); }

    struct Seen {
        Event type;
        MouseButton buttons;
        FPoint pos;
    };
    // Events in order of arrival; a dropped event leaves no entry.
    std::vector<Seen> seen;

private:
    // Type, buttons and position are read from the event that arrives, so a changed or rebuilt
    // event shows up here as the widget would see it.
    void record(const FMouseEvent* ev) { seen.push_back({ev->getType(), ev->getButton(), ev->getPos()}); }
};

class Switchable : public LeftButtonOnly<Recorder> {
public:
    bool accepting = true;

protected:
    // Read at the time of each event, so a test can flip accepting between two sends.
    bool acceptsMouse() const override { return accepting; }
};

void sendAll(Switchable& widget, MouseButton buttons) {
    // The two points differ on purpose: a mix-up of widget and terminal position would show in the
    // recorded pos.
    const FPoint at{3, 2};
    const FPoint term{10, 7};
    FMouseEvent down{Event::MouseDown, at, term, buttons};
    FMouseEvent up{Event::MouseUp, at, term, buttons};
    FMouseEvent move{Event::MouseMove, at, term, buttons};
    FMouseEvent twice{Event::MouseDoubleClick, at, term, buttons};
    widget.onMouseDown(&down);
    widget.onMouseUp(&up);
    widget.onMouseMove(&move);
    widget.onMouseDoubleClick(&twice);
}

class LeftButtonOnlyTest : public ::testing::Test {
protected:
    // The flag is global and would otherwise leak into later tests.
    void TearDown() override { mouseButtonsReversed = false; }
};

// The acting button is the left one, or the right one when reversed. It arrives as Left with
// modifiers kept: Shift+Right under reversal is seen as Shift+Left.
TEST_F(LeftButtonOnlyTest, EveryHandlerSeesOnlyTheActingButtonAsLeft) {
    struct Case {
        MouseButton physical;
        bool reversed;
        MouseButton passed;  // None: dropped
    };
    const MouseButton shiftLeft = MouseButton::Left | MouseButton::Shift;
    const MouseButton shiftRight = MouseButton::Right | MouseButton::Shift;
    const Case cases[] = {
        {MouseButton::Left, false, MouseButton::Left},
        {MouseButton::Right, false, MouseButton::None},
        {MouseButton::Middle, false, MouseButton::None},
        {shiftLeft, false, shiftLeft},
        {MouseButton::Right, true, MouseButton::Left},
        {MouseButton::Left, true, MouseButton::None},
        {shiftRight, true, shiftLeft},
        {MouseButton::Middle, true, MouseButton::None},
    };
    const Event order[] = {Event::MouseDown, Event::MouseUp, Event::MouseMove, Event::MouseDoubleClick};
    for (const Case& c : cases) {
        mouseButtonsReversed = c.reversed;
        // A new widget for each case, so seen starts empty.
        Switchable widget;
        sendAll(widget, c.physical);
        // Either all four handlers pass the event on or none does.
        const std::size_t expected = c.passed == MouseButton::None ? 0 : 4;
        // An assertion, because the loop below indexes order by position in seen and must not run
        // past its four entries.
        ASSERT_EQ(widget.seen.size(), expected) << int(c.physical) << " reversed " << c.reversed;
        for (std::size_t i = 0; i < widget.seen.size(); ++i) {
            EXPECT_EQ(widget.seen[i].type, order[i]);
            EXPECT_EQ(widget.seen[i].buttons, c.passed) << int(c.physical);
            EXPECT_EQ(widget.seen[i].pos, (FPoint{3, 2}));
        }
    }
}

TEST_F(LeftButtonOnlyTest, NothingReachesAWidgetThatIgnoresTheMouse) {
    Switchable widget;
    widget.accepting = false;
    sendAll(widget, MouseButton::Left);
    EXPECT_TRUE(widget.seen.empty());
    widget.accepting = true;
    sendAll(widget, MouseButton::Left);
    // The first send left nothing behind, so these four all come from the second; refused events
    // are not held back for later.
    EXPECT_EQ(widget.seen.size(), 4u);
}

}  // namespace
