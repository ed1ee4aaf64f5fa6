// The channel editor: the "Program Channels" list and the "Channel Settings" dialog.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "editors/datalist.h"
#include "rules/chanrules.h"

class DoubleInputLine;

// The texts of the dialog's four input lines, in their order.
using ChannelTexts = std::array<std::string, 4>;

// What the dialog gave back after OK: the values and the texts as typed.
struct TypedChannel {
    ChannelRecord values;
    ChannelTexts texts;
};

// The channel that the dialog edits (0..79).
extern int16_t currentChannel;
// 1 while the last dialog input failed a check: the next cmNextItem reopens the same channel.
extern uint8_t channelInvalid;
// The button that closed the dialog: cmNextItem, cmPrevItem, or 0.
extern uint16_t choice;

class TTestList : public TDataList {
public:
    explicit TTestList(TDataWindow* window);

    std::string getText(int item, std::size_t maxChars) const override;
    void receiveCommand(int cmd) override;

protected:
    void openFocused() override;

private:
    void editChannel();
    std::optional<TypedChannel> runDialog();
    void checkAndStore(const TypedChannel& typed);
    void reopen();

    // A refused input: the dialog reopens with these texts, on the field at fault.
    struct RefusedInput {
        ChannelTexts texts;
        ChannelField field;
    };
    std::optional<RefusedInput> refused;
};

class TVChan : public TStepDialog {
public:
    TVChan(const Bounds& bounds, const std::string& title);

    void setData(const ChannelDialogRecord& record);
    ChannelDialogRecord getData() const;
    ChannelTexts texts() const;
    // Shows the texts typed before and puts the focus on the given field.
    void retype(const ChannelTexts& typed, ChannelField focus);

protected:
    void stepPressed(int cmd) override;

private:
    DoubleInputLine* addValueLine(const Bounds& b, int lengthArg, int historyId, const std::string& label,
                                  const Bounds& labelBounds);

    // In insertion order, which is the order of the record's fields.
    std::array<DoubleInputLine*, 4> lines{};
};

// Builds the "Program Channels" window with its list on the desktop.
TFixedWindow* buildChannelListWindow(const Bounds& onDesktop);
